/*
 * Splits script text into lines of words, dropping blank and comment lines but keeping each line's
 * number, counted from 1, for messages.
 */
#include "engine/app/script_parser.h"

namespace engine {

bool ParseScript(std::string_view text, std::vector<ScriptLine>& out, std::string& error) {
  out.clear();
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    ScriptLine parsed{number, {}};
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      // Carriage returns count as blanks, so files with Windows line ends parse alike.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      // Starts a comment only where a word could begin: a#b stays one word.
      if (c == '#') break;
      std::string word;
      // Quoting keeps blanks and # in a word, and "" gives an empty word.
      if (c == '"') {
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char q = line[i++];
          if (q == '"') {
            closed = true;
            break;
          }
          if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
          word += q;
        }
        if (!closed) {
          error = "line " + std::to_string(number) + ": a quoted word has no closing quote";
          return false;
        }
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      }
      parsed.words.push_back(std::move(word));
    }
    if (!parsed.words.empty()) out.push_back(std::move(parsed));
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace engine
