// Automation scripts: one command per line, words split at spaces, "double quotes"
// around words with spaces (\" and \\ inside them), '#' at the start of a word
// begins a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptLine {
  int number = 0;  // from 1
  std::vector<std::string> words;
};

// Lines without words are left out. On an unterminated quote returns false with
// "line N: ..." in `error`.
bool ParseScript(std::string_view text, std::vector<ScriptLine>& out, std::string& error);

}  // namespace engine
