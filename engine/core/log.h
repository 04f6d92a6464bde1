// The engine log: information, warnings and errors, written to stderr and to
// any subscriber (the on-screen console, tests that check a message).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

using Listener = std::function<void(LogLevel, const std::string&)>;
// Returns a token for Unsubscribe. Listeners may unsubscribe while a message is delivered.
int Subscribe(Listener listener);
void Unsubscribe(int token);

// When false, messages reach subscribers but not stderr (tests that expect warnings).
void SetEcho(bool echo);

}  // namespace Log
}  // namespace engine
