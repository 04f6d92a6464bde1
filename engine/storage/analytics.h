// Analytics: the game records which scenes the child enters and leaves, by event name only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Never throws and never stops the game; a failure is logged.
  virtual void LogEvent(std::string_view name) = 0;
};

// Letters, digits and '_' only, 1 to kMaxAnalyticsName bytes: nothing the child typed,
// nothing that identifies the device.
inline constexpr size_t kMaxAnalyticsName = 64;
bool IsValidEventName(std::string_view name);

// Appends "<UTC time> <name>" lines to <dataDir>/analytics.log; no network. When the file
// passes maxBytes it is moved to analytics.log.1 (replacing the older one) and restarted.
class LocalAnalytics final : public AnalyticsService {
 public:
  explicit LocalAnalytics(std::filesystem::path dataDir, uintmax_t maxBytes = 256 * 1024);
  void LogEvent(std::string_view name) override;
  const std::filesystem::path& File() const { return m_file; }

 private:
  std::filesystem::path m_file;
  uintmax_t m_maxBytes;
};

}  // namespace engine
