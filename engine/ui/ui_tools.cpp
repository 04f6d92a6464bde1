/*
 * Builds and tears down widget objects. Both AddChild forms end in Place, which resets the child's
 * local transform and hands the parent's layer down the child's whole tree. The cleanup at the end
 * works over the engine's active objects.
 */
#include "engine/ui/ui_tools.h"

#include <vector>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

namespace engine::UI {

namespace {
void Place(GameObject* child, GameObject* parent) {
  Transform& t = child->transform();
  t.SetLocalPosition({});
  t.SetLocalRotation({});
  t.SetLocalScale(Vec3::One());
  SetLayerRecursively(child, parent->layer());
}
}  // namespace

void SetLayerRecursively(GameObject* object, int layer) {
  if (!object) return;
  object->SetLayer(layer);
  for (auto& child : object->children()) SetLayerRecursively(child.get(), layer);
}

GameObject* AddChild(GameObject* parent, const Prefab* prefab) {
  if (!parent || !parent->IsAlive() || !prefab || !prefab->root) {
    Log::Warning("UI::AddChild needs a parent and a template");
    return nullptr;
  }
  GameObject* child = Instantiate(*prefab, parent);
  if (child) Place(child, parent);
  return child;
}

GameObject* AddChild(GameObject* parent, std::string name) {
  if (!parent || !parent->IsAlive()) return nullptr;
  GameObject* child = Engine::Current().CreateObject(std::move(name), parent);
  Place(child, parent);
  return child;
}

// Fits the box to the widget as it is now; call it again after a resize. A 100 by 40 widget with
// pivot (0, 0) gives size (100, 40) and offset (50, 20).
BoxCollider2D* AddWidgetCollider(GameObject* object) {
  UIWidget* w = object ? object->GetComponent<UIWidget>() : nullptr;
  if (!w) return nullptr;
  auto* box = object->GetComponent<BoxCollider2D>();
  if (!box) box = object->AddComponent<BoxCollider2D>();
  Vec2 lo = w->localMin(), hi = w->localMax();
  box->SetSize(hi - lo);
  box->SetOffset((lo + hi) * 0.5f);
  return box;
}

int DestroyAllWidgets() {
  // Gathered first, since destroying could change the component lists being walked. The weak
  // references skip a component that went away together with an earlier one, and it is not
  // counted.
  std::vector<WeakRef<Component>> doomed;
  Engine::Current().ForEachObject(
      [&](GameObject* o) {
        for (auto& c : o->components()) {
          Component* p = c.get();
          if (p->IsAlive() && (dynamic_cast<UISprite*>(p) || dynamic_cast<UITexture*>(p) ||
                               dynamic_cast<UIEventListener*>(p)))
            doomed.emplace_back(p);
        }
      },
      /*includeInactive=*/false);
  int n = 0;
  for (auto& c : doomed)
    if (Component* p = c.Get()) {
      DestroyImmediate(p);
      ++n;
    }
  return n;
}

}  // namespace engine::UI
