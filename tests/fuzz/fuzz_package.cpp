// Packages are files that a damaged download can replace: opening one through the game's
// package reader and reading every entry, as scenes and templates are read from it, must
// refuse what it cannot use and never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/storage/asset_package.h"
#include "game/core/package_source.h"
#include "tests/fuzz/game_setup.h"

namespace {

bool IsJson(const std::string& entry) {
  return entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".json") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::GameEngine();
  auto package = engine::AssetPackage::OpenBytes("fuzz", std::vector<uint8_t>(data, data + size));
  if (!package) return 0;
  auto source = std::make_shared<game::PackageSource>(std::move(package));
  engine::Resources::AddSource(source);
  for (const std::string& entry : source->package().List()) {
    auto text = engine::Resources::ReadFile(entry);
    if (!text || !IsJson(entry)) continue;
    std::vector<engine::ContentError> errors;
    if (auto doc = engine::Content::Parse(entry, *text, errors)) {
      if (entry.rfind("scenes/", 0) == 0) engine::Content::LoadSceneObjects(entry, *doc, errors);
      else engine::Content::LoadTemplate(entry, *doc, errors);
    }
  }
  engine::Resources::RemoveSource(source.get());
  // Templates read from this package must not outlive it in the cache.
  engine::Resources::Reset();
  return 0;
}
