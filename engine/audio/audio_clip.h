// A sound clip: decoded 16-bit samples and their exact length, loaded by resource
// name ("Audios/pop" reads resources/Audios/pop.wav).
//
// Clips are baked to WAV so that their length is known without a sound device
// (headless runs decode them the same way). Converted copies for the device, one
// per pitch, are made on first use and kept with the clip.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace engine {

// Output format of the open sound device.
struct DeviceFormat {
  int frequency = 0;
  uint16_t format = 0;  // SDL audio format
  int channels = 0;
  bool operator<(const DeviceFormat& o) const {
    if (frequency != o.frequency) return frequency < o.frequency;
    if (format != o.format) return format < o.format;
    return channels < o.channels;
  }
};

class AudioClip final : public Asset {
 public:
  // Limits for untrusted files: longer or larger clips are refused.
  static constexpr double kMaxSeconds = 600;

  // Decodes a WAV file held in memory; null (and `error` set) when it is not a usable clip.
  static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, std::string& error);
  // A clip made from samples (tests, generated sounds): interleaved 16-bit.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int frequency, int channels);

  double length() const { return m_length; }
  int frequency() const { return m_frequency; }
  int channels() const { return m_channels; }
  int64_t sampleFrames() const { return m_frames; }
  const std::vector<int16_t>& samples() const { return m_samples; }

  // The clip resampled so that it sounds `pitch` times higher and faster, in the
  // device's format; empty when it cannot be converted. Kept until the clip goes.
  const std::vector<uint8_t>& Converted(const DeviceFormat& device, int pitchStep);

 private:
  std::vector<int16_t> m_samples;
  int m_frequency = 0;
  int m_channels = 0;
  int64_t m_frames = 0;
  double m_length = 0;
  std::map<std::pair<DeviceFormat, int>, std::vector<uint8_t>> m_converted;
};

// Pitch is honoured in steps of 1/kPitchSteps between kMinPitch and kMaxPitch:
// every pitch the game sets plays a resampled copy, and copies stay few.
constexpr int kPitchSteps = 20;
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 3.0f;
int PitchStep(float pitch);
inline float PitchOfStep(int step) { return static_cast<float>(step) / kPitchSteps; }

// Registers the "audio clip" asset kind with the resource folders.
void RegisterAudioClipKind();
// The content file that holds a clip of that resource name.
std::string AudioClipFile(const std::string& name);

}  // namespace engine
