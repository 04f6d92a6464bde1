// Plays one clip on a scene object.
//
// The play position follows real (unscaled) frame time, the same clock the sound
// device plays by: a pause of the game (time scale 0) does not stop sounds that
// already play, just as the device would not. A non-looping source stops being
// isPlaying() at the first frame at which clip length ÷ pitch seconds have passed
// since the frame it was started in — also in headless runs, where there is no device.
//
// Fields may be written directly (as content does); changes of volume, mute and
// pitch reach a playing sound at the start of the next frame.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;      // 0 to 1
  float pitch = 1;       // 1 = the clip's own pitch; see kMinPitch / kMaxPitch
  bool playOnAwake = true;
  bool mute = false;
  bool music = false;    // heard at the music volume of the audio system, else at the sound volume

  // Starts the clip from the beginning (or from a position set by SetTime while stopped).
  void Play();
  // Stops and rewinds.
  void Stop();
  // Holds the position; UnPause goes on from there.
  void Pause();
  void UnPause();

  // Playing and not paused.
  bool isPlaying() const { return m_playing && !m_paused; }
  bool isPaused() const { return m_playing && m_paused; }
  // Position in the clip, seconds of clip time.
  float time() const { return static_cast<float>(m_position); }
  // Moves to a position: at once while playing, else where the next Play starts.
  void SetTime(float seconds);

  void SetVolume(float v);
  void SetPitch(float p);
  // What the device plays it at: 0 when muted, else volume times its group's volume.
  float heardVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio system at the start of each frame.
  void Advance(double realSeconds);
  // Applies field changes to the device channel (volume, mute, pitch, loop).
  void SyncDevice(AudioSystem& system);

 private:
  void StartChannel(AudioSystem& system);
  void StopChannel();
  float Effective(float p) const { return PitchOfStep(PitchStep(p)); }

  bool m_playing = false;
  bool m_paused = false;
  double m_position = 0;        // clip seconds
  double m_pendingStart = -1;   // SetTime while stopped
  int64_t m_startFrame = -1;    // frame in which the sound started: it advances from the next one
  std::shared_ptr<AudioClip> m_playingClip;  // kept while the device may read its samples

  // Device side.
  int m_channel = -1;
  struct ChunkView;
  std::unique_ptr<ChunkView> m_chunk;
  int m_appliedPitchStep = 0;
  float m_appliedVolume = -1;
  bool m_appliedLoop = false;
};

}  // namespace engine
