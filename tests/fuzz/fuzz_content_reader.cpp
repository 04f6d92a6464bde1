// Scene and template files come from the content folder and from downloaded packages: the
// reader the game uses for both must refuse what it cannot use, never crash or recurse
// without bound, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "tests/fuzz/game_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::GameEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::ContentError> errors;
  auto doc = engine::Content::Parse("scenes/fuzz.json", text, errors);
  if (!doc) {
    if (errors.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  // Both readers on every document: a scene file and a template file.
  auto roots = engine::Content::LoadSceneObjects("scenes/fuzz.json", *doc, errors);
  auto root = engine::Content::LoadTemplate("resources/Fuzz.json", *doc, errors);
  for (const auto& e : errors)
    if (e.file.empty() || e.message.empty()) __builtin_trap();
  return 0;
}
