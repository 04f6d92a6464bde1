/*
 * Works out how the panels up the parent chain act on an object: their combined alpha and whether
 * a point lies inside the clip rectangles. The static finders walk upwards from the object itself
 * and skip disabled panels; finalAlpha and IsVisible recurse through them.
 */
#include "engine/ui/ui_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UIPanel::Awake() { UISystem::Get(); }

UIPanel* UIPanel::Find(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (auto* p = o->GetComponent<UIPanel>(); p && p->enabled()) return p;
  return nullptr;
}

UIPanel* UIPanel::FindClipping(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (auto* p = o->GetComponent<UIPanel>(); p && p->enabled() && p->clipping) return p;
  return nullptr;
}

float UIPanel::finalAlpha() const {
  float a = alpha;
  // The search starts at the parent, since starting here could find this same panel and recurse
  // without end.
  if (const GameObject* up = gameObject()->parent())
    if (UIPanel* parentPanel = Find(up)) a *= parentPanel->finalAlpha();
  return a;
}

Rect UIPanel::clipRect() const {
  // The default size of 400 by 300 around (0, 0) gives x = -200, y = -150.
  return {clipCenter.x - clipSize.x * 0.5f, clipCenter.y - clipSize.y * 0.5f, clipSize.x, clipSize.y};
}

bool UIPanel::IsVisible(Vec3 worldPoint) const {
  if (clipping) {
    Vec3 local = transform().InverseTransformPoint(worldPoint);
    Rect r = clipRect();
    if (local.x < r.x || local.x > r.xMax() || local.y < r.y || local.y > r.yMax()) return false;
  }
  const GameObject* up = gameObject()->parent();
  UIPanel* outer = up ? FindClipping(up) : nullptr;
  return !outer || outer->IsVisible(worldPoint);
}

}  // namespace engine
