/*
 * Decodes WAV bytes into 16-bit samples and converts them to a playback device's format at a given
 * pitch. FromWav keeps the file's rate and channels and lets FromSamples build the clip. Converted
 * resamples on demand and keeps a buffer for each pair of device format and pitch step.
 * RegisterAudioClipKind makes the decoder available to the resource loader by name.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine {

// Rounds a pitch to a whole step so that close pitches share a converted buffer: with 100 steps to
// the unit, 1.25 and 1.254 would both be 125. NaN is replaced first because std::clamp would let
// it through.
int PitchStep(float pitch) {
  if (!(pitch == pitch)) pitch = 1;  // NaN plays at the clip's own pitch
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  return static_cast<int>(std::lround(pitch * kPitchSteps));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw`, on failure too. From here on `buffer` is owned, so the branches
  // below set `error` and fall through to SDL_FreeWAV instead of returning.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  if (spec.channels < 1 || spec.channels > 2 || spec.freq < 4000 || spec.freq > 192000) {
    error = "unsupported WAV layout (" + std::to_string(spec.channels) + " channels at " +
            std::to_string(spec.freq) + " Hz)";
  } else {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
      error = SDL_GetError();
    } else {
      // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
      // bytes of 8-bit sound need at least 2000.
      std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
      std::memcpy(work.data(), buffer, length);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(length);
      if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
      } else {
        // len_cvt is meaningful only after a conversion has run.
        size_t bytesOut = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
        std::vector<int16_t> samples(bytesOut / sizeof(int16_t));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
        clip = FromSamples(std::move(samples), spec.freq, spec.channels);
        // Also turns away a file without samples, whose length is 0.
        if (clip->length() <= 0 || clip->length() > kMaxSeconds) {
          error = "clip length " + std::to_string(clip->length()) + " s is out of range";
          clip.reset();
        }
      }
    }
  }
  SDL_FreeWAV(buffer);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int frequency, int channels) {
  auto clip = std::make_shared<AudioClip>();
  channels = std::max(1, channels);
  // Seven stereo samples become six, which is three frames. The channel count was raised to at
  // least 1 above, so the remainder cannot divide by zero.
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
  // Stored before converting, so a failure leaves an empty buffer that later calls return: one
  // attempt and one warning for each key.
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
  out.resize(bytesIn * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(out.data(), m_samples.data(), bytesIn);
  cvt.buf = out.data();
  cvt.len = static_cast<int>(bytesIn);
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning("Sound \"" + name + "\" cannot be converted for the device: " + SDL_GetError());
      // The buffer still holds source samples in the wrong format, which must not be played.
      out.clear();
      return out;
    }
    // Cuts the worst-case size down to the bytes actually produced.
    out.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    out.resize(bytesIn);
  }
  return out;
}

std::string AudioClipFile(const std::string& name) { return "resources/" + name + ".wav"; }

void RegisterAudioClipKind() {
  Resources::RegisterKind(typeid(AudioClip), "audio clip", [](const std::string& name, std::string& error) {
    // Typed as the base pointer so that all returns of the lambda deduce the same type.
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
