/*
 * Turns an asset kind into a folder prefix and loads whatever lies at prefix plus name.
 */
#include "game/core/mgr_resource.h"

#include "engine/core/registry.h"

namespace game {

// Root succeeds with an empty prefix. A value outside the enum matches no case and returns false,
// leaving `prefix` untouched.
bool MgrResource::Prefix(ResourceRoot type, std::string& prefix) {
  switch (type) {
    case ResourceRoot::Root: prefix = ""; return true;
    case ResourceRoot::JsonRoot: prefix = "Jsons/"; return true;
    case ResourceRoot::PrefabRoot: prefix = "Prefabs/"; return true;
    case ResourceRoot::AnimationRoot: prefix = "Animations/"; return true;
    case ResourceRoot::TextureRoot: prefix = "Textures/"; return true;
    case ResourceRoot::AudioRoot: prefix = "Audios/"; return true;
  }
  return false;
}

// Load("Hero", ResourceRoot::PrefabRoot) asks for "Prefabs/Hero".
std::shared_ptr<engine::Asset> MgrResource::Load(const std::string& objectName, ResourceRoot type) {
  std::string prefix;
  if (!Prefix(type, prefix)) return nullptr;
  return engine::Resources::LoadAny(prefix + objectName);
}

void RegisterMgrResource(engine::Registry& r) {
  r.Register<MgrResource>("MgrResource");
}

}  // namespace game
