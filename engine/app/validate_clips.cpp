/*
 * Loads each .anim file found under the content root's resources folder, then tries to load the
 * sprites its curves name, and turns failures into entries in the caller's error list. WalkFiles
 * supplies the paths. A clip that will not load is reported and skipped, so one bad file does not
 * end the check.
 */
#include "engine/app/validate_clips.h"

#include <filesystem>

#include "engine/anim/animation_clip.h"
#include "engine/content/file_walk.h"
#include "engine/content/resources.h"
#include "engine/render/sprite.h"

namespace engine {

namespace fs = std::filesystem;

void ValidateClipSprites(std::vector<ContentError>& errors) {
  const fs::path resources = fs::path(Resources::Root()) / "resources";
  Content::FileWalk walk = Content::WalkFiles(resources, ".anim");
  for (const auto& entry : walk.unreadable)
    errors.push_back({"resources/" + entry.path, "", "cannot be examined: " + entry.reason});
  for (const std::string& relative : walk.files) {
    // Resources are named without their extension and with forward slashes: "ui/blink.anim" is
    // loaded as "ui/blink", while messages keep the whole file path.
    const std::string name = fs::path(relative).replace_extension().generic_string();
    const std::string file = "resources/" + relative;
    std::string error;
    auto clip = std::dynamic_pointer_cast<AnimationClip>(Resources::Load(typeid(AnimationClip), name, error));
    if (!clip) {
      errors.push_back({file, "", error});
      continue;
    }
    for (const AnimCurve& curve : clip->curves) {
      if (curve.property != AnimProperty::Sprite) continue;
      for (const AnimKey& key : curve.keys) {
        if (!key.value.is_string()) continue;  // null: no sprite on purpose
        const std::string sprite = key.value.get<std::string>();
        if (!Resources::Load(typeid(Sprite), sprite, error))
          errors.push_back({file, curve.path, "a sprite key names no sprite \"" + sprite + "\""});
      }
    }
  }
}

}  // namespace engine
