// Sound clips of exact lengths made in memory: serves resources/Audios/<name>.wav.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/content/resources.h"

namespace test {

// Stands in for real sound files, so that tests know to the frame how long a clip lasts. Both Read
// and Exists reduce the path to a clip name and look it up in the table given at construction, so
// they agree on which clips there are. Read builds the whole file anew on each call.
class ClipSource final : public engine::ContentSource {
 public:
  explicit ClipSource(std::map<std::string, double> seconds) : m_seconds(std::move(seconds)) {}

  std::optional<std::string> Read(const std::string& path) const override {
    auto it = m_seconds.find(Name(path));
    if (it == m_seconds.end()) return std::nullopt;
    // The cast drops a partial frame; at 8000 frames a second, 0.5 seconds gives 4000 frames.
    return Wav(static_cast<uint32_t>(it->second * kRate));
  }
  bool Exists(const std::string& path) const override { return m_seconds.count(Name(path)) > 0; }

 private:
  static constexpr uint32_t kRate = 8000;

  static std::string Name(const std::string& path) {
    const std::string prefix = "resources/Audios/", suffix = ".wav";
    if (path.size() <= prefix.size() + suffix.size() || path.rfind(prefix, 0) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
      return {};
    return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  }
  // Silent 16-bit mono PCM.
  static std::string Wav(uint32_t frames) {
    std::string out;
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
      out += static_cast<char>(v & 0xff);
      out += static_cast<char>(v >> 8);
    };
    const uint32_t data = frames * 2;
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes, and 44 - 8 = 36.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    out.append(data, '\0');
    return out;
  }

  std::map<std::string, double> m_seconds;
};

}  // namespace test
