// Collects the engine log during a test (and keeps it off stderr).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace testrec {

// Lives as long as the test that owns it: the constructor subscribes and silences the echo, the
// destructor undoes both.
class LogCapture final {
 public:
  LogCapture() {
    engine::Log::SetEcho(false);
    m_token = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
      m_lines.emplace_back(level, text);
    });
  }
  ~LogCapture() {
    engine::Log::Unsubscribe(m_token);
    engine::Log::SetEcho(true);
  }
  // The subscribed callback holds this object's address, and a copy would unsubscribe the same
  // token a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Warnings and errors (either counts as "reported").
  bool Reported(std::string_view part = {}) const {
    // An empty part is found in any text, so Reported() without an argument asks whether there was
    // any warning or error.
    for (const auto& [level, text] : m_lines)
      if (level != engine::LogLevel::Info && text.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() { m_lines.clear(); }
  std::string All() const {
    std::string all;
    for (const auto& line : m_lines) all += line.second + "\n";
    return all;
  }

 private:
  int m_token = 0;
  std::vector<std::pair<engine::LogLevel, std::string>> m_lines;
};

}  // namespace testrec
