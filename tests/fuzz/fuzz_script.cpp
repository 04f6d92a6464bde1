// Automation scripts are files that people and tests write by hand: reading one, and the
// object names in it, must refuse a slip with a message and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/script_parser.h"
#include "engine/app/selector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::ScriptLine> lines;
  std::string error;
  if (!engine::ParseScript(text, lines, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  int last = 0;
  for (const auto& line : lines) {
    if (line.number <= last || line.words.empty()) __builtin_trap();  // numbered in order, never empty
    last = line.number;
    for (const std::string& word : line.words) {
      std::string why;
      if (!engine::ObjectSelector::Parse(word, why) && why.empty()) __builtin_trap();
    }
  }
  return 0;
}
