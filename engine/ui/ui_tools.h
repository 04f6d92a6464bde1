// Helpers of the UI toolkit for building and tearing down screens.
#pragma once

#include "engine/content/loader.h"
#include "engine/core/game_object.h"

namespace engine {
class BoxCollider2D;
}

namespace engine::UI {

// A copy of the template as a child of `parent`: local position zero, no rotation,
// scale one, and the parent's layer on the whole copy. Null when either is missing.
GameObject* AddChild(GameObject* parent, const Prefab* prefab);
// An empty child made the same way.
GameObject* AddChild(GameObject* parent, std::string name = "GameObject");
void SetLayerRecursively(GameObject* object, int layer);
// A box collider that covers the object's widget (added when missing); null without a widget.
BoxCollider2D* AddWidgetCollider(GameObject* object);
// Destroys at once every sprite widget, texture widget and event listener on active
// objects of every loaded scene (those that survive scene changes too), so that the
// pictures they hold can be freed. Returns how many components went.
int DestroyAllWidgets();

}  // namespace engine::UI
