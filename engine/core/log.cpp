/*
 * Sends each message first to stderr, if echo is on, then to the subscribers. The level helpers
 * all go through Write, so the echo switch and the listener list apply to them alike.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/event.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {
Event<LogLevel, const std::string&>& Listeners() {
  // Built on first use, so code running during static initialization can already subscribe.
  static Event<LogLevel, const std::string&> event;
  return event;
}
bool g_echo = true;
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
  // A string_view need not end in a null, which %s requires.
  std::string text(message);
  if (g_echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  Listeners().Raise(level, text);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

int Subscribe(Listener listener) { return Listeners().Subscribe(std::move(listener)); }
void Unsubscribe(int token) { Listeners().Unsubscribe(token); }
void SetEcho(bool echo) { g_echo = echo; }

}  // namespace Log
}  // namespace engine
