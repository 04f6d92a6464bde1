/*
 * Checks the game's sounds in two passes that add to one error list. The first decodes the .wav
 * files found under resources and remembers those that fail; the second turns each name from
 * CodeSoundNames into a file path and looks for it on disk. The broken list joins them, so the
 * first pass must run before the second.
 */
#include "game/core/sound_check.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/content/file_walk.h"
#include "engine/content/resources.h"
#include "game/core/sound_names.inc"

namespace game {

namespace fs = std::filesystem;

namespace {

// A clip name the code plays, as a resource name: "Audios/" + name unless it has a folder.
std::string ResourceOf(const std::string& name) {
  // "horn" becomes "Audios/horn", while "Cars/horn" stays as it is.
  return name.find('/') == std::string::npos ? "Audios/" + name : name;
}

}  // namespace

const std::vector<std::string>& CodeSoundNames() {
  static const std::vector<std::string> names(std::begin(kCodeSoundNames), std::end(kCodeSoundNames));
  return names;
}

void CheckSounds(const std::string& contentRoot, std::vector<engine::ContentError>& errors) {
  engine::Content::FileWalk walk = engine::Content::WalkFiles(fs::path(contentRoot) / "resources", ".wav");
  for (const auto& entry : walk.unreadable)
    errors.push_back({"resources/" + entry.path, "", "cannot be examined: " + entry.reason});
  std::vector<std::string> broken;
  for (const std::string& relative : walk.files) {
    const std::string file = "resources/" + relative;
    // Stays as the reason when the read fails, because FromWav is then not called.
    std::string why = "cannot be read";
    auto bytes = engine::Resources::ReadFile(file);
    if (bytes && engine::AudioClip::FromWav(*bytes, why)) continue;
    errors.push_back({file, "", "the sound cannot be played: " + why});
    broken.push_back(file);
  }
  for (const std::string& name : CodeSoundNames()) {
    const std::string file = engine::AudioClipFile(ResourceOf(name));
    if (std::find(broken.begin(), broken.end(), file) != broken.end()) continue;  // reported above
    std::error_code ec;
    // With ec, a lookup that fails counts as missing instead of throwing.
    if (!fs::is_regular_file(fs::path(contentRoot) / file, ec))
      errors.push_back({file, "", "missing: the game plays the sound \"" + name + "\" by name"});
  }
}

}  // namespace game
