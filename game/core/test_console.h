// The on-screen log for testing on a device with no computer attached: every message
// of the engine log, coloured by kind, in a scrollable overlay list. The engine log has
// no stack traces, so the trace part of each entry stays empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
class Registry;
}

namespace game {

class TestConsole final : public engine::Behaviour {
 public:
  static inline int32_t messagesNum = 30;  // most entries kept

  std::string output;  // the last message, as listed
  std::string stack;   // the last trace, as listed
  bool isError = true;
  bool isLog = true;
  bool isWarning = true;
  bool isException = true;  // the engine log has no exception kind; kept for authored content

  TestConsole() = default;
  // The log outlives every console: never leave it calling a freed one.
  ~TestConsole() override;

  void Awake() override;
  void OnDestroy() override;

  // One logged message; trace is empty for engine messages.
  void HandleLog(const std::string& text, const std::string& trace, engine::LogLevel level);

 private:
  int m_logToken = 0;
};

// Draws the entries of the console in the overlay pass.
class TestConsoleMyDebug final : public engine::Behaviour {
 public:
  // Shared by every console: entry texts and, at the same positions, their traces.
  static inline std::vector<std::string> names;
  static inline std::vector<std::string> messages;

  engine::Vec2 ScrollPos;

  static void Add(const std::string& name, const std::string& message);
  // Forgets every entry (a fresh run of the tests).
  static void Clear();
  // Whole multiples of 720 pixels of screen width, at least 1 so narrow screens still show text.
  static int UnitOf(int screenWidth);

  void OnOverlay() override;

 private:
  engine::Vec2 m_drawnScroll;
};

void RegisterTestConsole(engine::Registry& r);
void RegisterTestConsoleMyDebug(engine::Registry& r);

}  // namespace game
