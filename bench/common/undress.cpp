/*
 * Looks the scenery up by root name in the loaded scene, so it must run after each load; a missing
 * root is passed over.
 */
#include "bench/common/undress.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bench {

void Undress(engine::Engine& engine, Dress dress, const std::set<std::string>& inert) {
  if (dress == Dressed) return;
  for (const char* name : {"Props", "Clouds"}) {
    engine::GameObject* root = engine::GameObject::Find(name);
    if (!root) continue;
    if (dress == Bare) {
      engine.DestroyImmediate(root);
      // The root is gone by now, so the loop below must not reach it.
      continue;
    }
    for (engine::Behaviour* b : root->GetComponentsInChildren<engine::Behaviour>(true))
      if (inert.count(std::string(b->TypeName()))) b->SetEnabled(false);
  }
}

}  // namespace bench
