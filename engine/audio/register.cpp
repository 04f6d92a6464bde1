/*
 * Makes the audio clip kind and AudioSource known by name: clip, loop, volume, pitch, playOnAwake
 * and mute are registered as fields, isPlaying and time as state read through getters.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

namespace engine {

void RegisterAudioComponents() {
  RegisterAudioClipKind();
  Registry::Instance()
      .Register<AudioSource, Behaviour>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .State("isPlaying", &AudioSource::isPlaying)
      .State("time", &AudioSource::time);
}

}  // namespace engine
