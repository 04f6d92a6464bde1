// Copies of templates and of live objects. The copy gets the original's tree,
// transforms, flags and every registered designer field; references that point
// into the copied tree are remapped onto the copy, others keep their target.
#pragma once

#include <memory>

#include "engine/content/loader.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// An off-scene copy: nothing is called back until it is adopted into a scene.
std::unique_ptr<GameObject> CloneTree(const GameObject& original);

// A live copy in the active scene, or under `parent` (local transform kept,
// or the world one when worldPositionStays). Its creation callbacks have run
// when this returns.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);

}  // namespace engine
