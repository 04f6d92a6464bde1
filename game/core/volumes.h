// The grown-ups' music and sound volumes: whole percent in the preference store (100 when
// never set), heard by every sound from the moment they change.
#pragma once

namespace game::Volumes {

inline constexpr const char* kMusicKey = "MusicVolume";
inline constexpr const char* kSoundKey = "SoundVolume";

int Music();
int Sound();
// Stores the value (clamped to 0..100) and applies both at once.
void SetMusic(int percent);
void SetSound(int percent);
// Hands the stored volumes to the audio system (at start-up).
void Apply();

}  // namespace game::Volumes
