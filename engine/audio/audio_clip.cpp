/*
 * Turns WAV bytes or raw samples into clips and makes the copies that the sound device plays. A
 * resource name goes through the loader set up by RegisterAudioClipKind to FromWav, which decodes
 * and checks the length, and on to FromSamples, which fills the clip. Converted later resamples
 * for one device format and pitch step and keeps the result in the clip, so a repeated request
 * costs only a map lookup.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/wav_decode.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine {

// A pitch of 1.26 gives 25.2, rounded to step 25, which PitchOfStep turns back into 1.25. The
// clamp keeps results within steps 2 to 60, so a zero or negative pitch plays at the lowest step.
int PitchStep(float pitch) {
  if (!(pitch == pitch)) pitch = 1;  // NaN plays at the clip's own pitch
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  return static_cast<int>(std::lround(pitch * kPitchSteps));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, std::string& error) {
  auto sound = DecodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
  if (!sound) return nullptr;
  auto clip = FromSamples(std::move(sound->samples), sound->frequency, sound->channels);
  if (clip->length() > kMaxSeconds) {
    error = "the clip lasts " + std::to_string(clip->length()) + " s, longer than " +
            std::to_string(static_cast<int>(kMaxSeconds)) + " s";
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int frequency, int channels) {
  auto clip = std::make_shared<AudioClip>();
  channels = std::max(1, channels);
  // Seven samples in two channels become six, so the frame count and length below describe exactly
  // what is stored.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));  // whole frames only
  clip->m_frequency = std::max(1, frequency);
  clip->m_channels = channels;
  clip->m_frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  clip->m_length = static_cast<double>(clip->m_frames) / clip->m_frequency;
  clip->m_samples = std::move(samples);
  return clip;
}

const std::vector<uint8_t>& AudioClip::Converted(const DeviceFormat& device, int pitchStep) {
  auto key = std::make_pair(device, pitchStep);
  auto it = m_converted.find(key);
  if (it != m_converted.end()) return it->second;
  // The empty entry is made before the conversion is tried, so a failure is remembered: later
  // calls return the empty copy without trying or warning again. References into a std::map
  // survive insertions, so a playing source can go on reading one copy while others are added.
  std::vector<uint8_t>& out = m_converted[key];
  // Playing samples recorded at f as if they had been recorded at f × pitch
  // raises the pitch and shortens the sound by the same factor.
  int sourceRate = static_cast<int>(std::lround(m_frequency * PitchOfStep(pitchStep)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(m_channels), sourceRate, device.format,
                        static_cast<Uint8>(device.channels), device.frequency) < 0) {
    Log::Warning("Sound \"" + name + "\" cannot be converted for the device: " + SDL_GetError());
    return out;
  }
  size_t bytesIn = m_samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the input. Afterwards len_cvt tells how many bytes hold sound.
  out.resize(bytesIn * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(out.data(), m_samples.data(), bytesIn);
  cvt.buf = out.data();
  cvt.len = static_cast<int>(bytesIn);
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning("Sound \"" + name + "\" cannot be converted for the device: " + SDL_GetError());
      out.clear();
      return out;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    out.resize(bytesIn);
  }
  return out;
}

std::string AudioClipFile(const std::string& name) { return "resources/" + name + ".wav"; }

void RegisterAudioClipKind() {
  Resources::RegisterKind(typeid(AudioClip), "audio clip", [](const std::string& name, std::string& error) {
    std::shared_ptr<Asset> none;
    std::string file = AudioClipFile(name);
    auto bytes = Resources::ReadFile(file);
    if (!bytes) {
      error = "no audio clip \"" + name + "\" (" + file + ")";
      return none;
    }
    std::string why;
    auto clip = AudioClip::FromWav(*bytes, why);
    if (!clip) {
      error = file + ": " + why;
      return none;
    }
    return std::shared_ptr<Asset>(clip);
  });
}

}  // namespace engine
