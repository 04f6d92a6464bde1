/*
 * Loads every animation clip below the content root's resources folder and looks up the sprite
 * named by each text key of its sprite curves. Faults are appended to the caller's list and the
 * check carries on, so one run reports them all.
 */
#include "engine/app/validate_clips.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/animation_clip.h"
#include "engine/content/resources.h"
#include "engine/render/sprite.h"

namespace engine {

namespace fs = std::filesystem;

void ValidateClipSprites(std::vector<ContentError>& errors) {
  const fs::path resources = fs::path(Resources::Root()) / "resources";
  std::vector<std::string> names;
  std::error_code ec;
  // Content without this folder has no clips to check and is no fault.
  if (!fs::is_directory(resources, ec)) return;
  for (auto& entry : fs::recursive_directory_iterator(resources, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".anim") continue;
    // "resources/ui/spin.anim" becomes "ui/spin", with forward slashes on every platform.
    names.push_back(fs::relative(entry.path(), resources).replace_extension().generic_string());
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string file = "resources/" + name + ".anim";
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
