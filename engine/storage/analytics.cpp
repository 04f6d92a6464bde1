/*
 * Appends one timestamped line per accepted event name to a log in the data folder. LogEvent
 * checks the name, rotates a full log, then opens, writes and closes the file, so no handle stays
 * open between events. Each failure it notices ends in a warning.
 */
#include "engine/storage/analytics.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

bool IsValidEventName(std::string_view name) {
  if (name.empty() || name.size() > kMaxAnalyticsName) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDir, uintmax_t maxBytes)
    : m_file(dataDir / "analytics.log"), m_maxBytes(maxBytes) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
}

void LocalAnalytics::LogEvent(std::string_view name) {
  if (!IsValidEventName(name)) {
    Log::Warning("Analytics: refused event name (letters, digits and '_' only, at most " +
                 std::to_string(kMaxAnalyticsName) + ")");
    return;
  }
  std::error_code ec;
  // For a missing file file_size returns the largest uintmax_t, which passes the size test;
  // checking ec afterwards keeps a first event from trying to rename nothing.
  if (std::filesystem::file_size(m_file, ec) >= m_maxBytes && !ec) {
    std::filesystem::path old = m_file;
    old += ".1";
    std::filesystem::rename(m_file, old, ec);
  }
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (const std::tm* t = std::gmtime(&now)) utc = *t;
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);

  std::FILE* file = std::fopen(m_file.c_str(), "ab");
  if (file == nullptr) {
    Log::Warning("Analytics: could not open " + m_file.string());
    return;
  }
  std::string line = std::string(stamp) + " " + std::string(name) + "\n";
  bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // Closing comes first in the expression so it happens even after a short write; it also reports
  // errors in flushing buffered bytes.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) Log::Warning("Analytics: could not write " + m_file.string());
}

}  // namespace engine
