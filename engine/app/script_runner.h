// Runs an automation script against the running game, between frames.
// docs/automation.md lists the commands. The runner is called before every frame;
// commands that take time (wait, tap, drag, key, screenshot) span frames, the others
// run at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/script_parser.h"
#include "engine/core/engine.h"

namespace engine {

enum class ScriptStep { Continue, Done, Fail };
// What a command that spans frames leaves behind: called before each frame until it is
// done or fails (with the reason in `error`).
using ScriptAction = std::function<ScriptStep(Engine&, std::string& error)>;

// The commands are a table in script_runner.cpp: name, usage (as messages show it), handler.
class ScriptRunner final {
 public:
  // `name` is shown in messages (the script's file name).
  ScriptRunner(std::vector<ScriptLine> lines, std::string name);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs commands until one needs a frame to pass. True: run a frame and call again.
  // False: the script is over (see failed()).
  bool BeforeFrame(Engine& engine);

  bool finished() const { return m_finished; }
  bool failed() const { return !m_error.empty(); }
  // "SCRIPT line N: reason" of the first failure.
  const std::string& error() const { return m_error; }
  // The line of the command running now (or last run).
  int currentLine() const { return m_currentLine; }

 private:
  // Runs one line; may leave an action that spans frames in m_action.
  bool Execute(Engine& engine, const ScriptLine& line, std::string& error);
  void Fail(int line, const std::string& reason);

  std::vector<ScriptLine> m_lines;
  std::string m_name;
  size_t m_next = 0;
  int m_currentLine = 0;
  ScriptAction m_action;
  bool m_finished = false;
  std::string m_error;
  std::vector<std::string> m_log;
  int m_logToken = 0;
  bool m_inBackground = false;  // sent there by `background`
};

}  // namespace engine
