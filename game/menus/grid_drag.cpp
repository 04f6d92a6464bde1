/*
 * Shifts the wall, the object that carries the nearest Grid above, by the sideways part of a
 * finger's drag. While the gesture runs, its pixel delta becomes a step along the wall's local x;
 * the Ended phase moves nothing. The gesture then goes on to the grid, unless this component sits
 * on the wall itself.
 */
#include "game/menus/grid_drag.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweener.h"
#include "game/menus/grid.h"

namespace game {

float GridDrag::PixelsToWorld(float pixels) {
  const int h = engine::Screen::height();
  if (h <= 0) return 0;
  const engine::Camera* cam = engine::Camera::main();
  // orthographicSize is half the visible height: at 7.68 on a screen 768 pixels high, 100 pixels
  // give 100 * 15.36 / 768 = 2 units.
  const float visibleHeight = cam ? 2 * cam->orthographicSize : 15.36f;
  return pixels * visibleHeight / static_cast<float>(h);
}

void GridDrag::OnDragStart() { engine::UI::SetClickNotification(engine::ClickNotification::None); }

void GridDrag::OnDragGesture(const engine::DragGesture& gesture) {
  if (!enabled()) return;
  Grid* grid = gameObject()->GetComponentInParent<Grid>();
  if (!grid) return;
  engine::GameObject* wall = grid->gameObject();
  if (gesture.phase != engine::GesturePhase::Ended) {
    // The finger takes the wall over from a spring-back still under way.
    if (gesture.phase == engine::GesturePhase::Started) engine::UITweener::Remove<engine::TweenPosition>(wall);
    engine::Transform& t = wall->transform();
    float dx = PixelsToWorld(gesture.deltaMove.x);
    if (engine::Transform* parent = t.parent()) {
      // dx is in world units but is added to a local position: under a parent scaled by 0.5, a
      // step of 2 becomes 4.
      const float sx = parent->lossyScale().x;
      if (sx != 0) dx /= sx;
    }
    engine::Vec3 p = t.localPosition();
    p.x += dx;
    t.SetLocalPosition(p);
  }
  // On the wall itself the grid hears the gesture on its own.
  if (wall != gameObject()) grid->OnDrag(gesture);
}

void RegisterGridDrag(engine::Registry& r) {
  r.Register<GridDrag>("GridDrag");
}

}  // namespace game
