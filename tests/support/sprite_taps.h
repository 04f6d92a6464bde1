// Test helper: how many touches began this frame on an object's sprite.
#pragma once

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace test {

// Gives 0 when the object has no sprite renderer or there is no main camera. Each touch is tested
// by itself against the renderer's bounding box, edges included, so two fingers landing together
// count as 2.
inline int TouchesBeganOnSprite(const engine::GameObject& object) {
  auto* r = object.GetComponent<engine::SpriteRenderer>();
  engine::Camera* camera = engine::Camera::main();
  if (!r || !camera) return 0;
  int count = 0;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::Touch t = engine::Input::GetTouch(i);
    if (t.phase != engine::TouchPhase::Began) continue;
    engine::Vec3 p = camera->ScreenToWorldPoint({t.position.x, t.position.y, 10});
    engine::Bounds b = r->bounds();
    if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y) ++count;
  }
  return count;
}

}  // namespace test
