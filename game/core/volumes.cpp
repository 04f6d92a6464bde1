/*
 * Keeps two percentages in the store and turns both into factors from 0 to 1 on the audio system.
 * The setters store first, because Apply reads the values back.
 */
#include "game/core/volumes.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "game/core/services.h"

namespace game::Volumes {

namespace {

// Clamped before the narrowing cast, so a huge stored number gives 100 instead of wrapping.
int Read(const char* key) { return static_cast<int>(std::clamp<int64_t>(PreferenceStore().GetInt(key, 100), 0, 100)); }

}  // namespace

int Music() { return Read(kMusicKey); }
int Sound() { return Read(kSoundKey); }

void SetMusic(int percent) {
  PreferenceStore().SetInt(kMusicKey, std::clamp(percent, 0, 100));
  Apply();
}

void SetSound(int percent) {
  PreferenceStore().SetInt(kSoundKey, std::clamp(percent, 0, 100));
  Apply();
}

void Apply() {
  engine::AudioSystem& audio = engine::AudioSystem::Get();
  audio.musicVolume = Music() / 100.0f;
  audio.soundVolume = Sound() / 100.0f;
}

}  // namespace game::Volumes
