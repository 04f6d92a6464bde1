/*
 * Turns finger moves in pixels into world units of the main camera and scrolls the road by them.
 * Without a main camera both conversions give zero, so the builder then gets a move of 0.
 */
#include "game/roads/road_scroll.h"

#include "engine/core/registry.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/managers.h"
#include "game/roads/road_builder.h"

namespace game {

float RoadPixelsToWorld(float pixels) {
  const int h = engine::Screen::height();
  const engine::Camera* cam = engine::Camera::main();
  if (h <= 0 || !cam) return 0;
  // orthographicSize is half the view's height: with size 5 on a screen 1000 pixels high, 100
  // pixels make 100 * 2 * 5 / 1000 = 1 unit.
  return pixels * 2 * cam->orthographicSize / static_cast<float>(h);
}

engine::Vec3 RoadScreenToWorld(engine::Vec2 screen) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  world.z = 0;
  return world;
}

void RoadScroll::OnDragGesture(const engine::DragGesture& gesture) {
  if (gesture.phase == engine::GesturePhase::Started) engine::UI::SetClickNotification(engine::ClickNotification::None);
  if (auto* builder = dynamic_cast<RoadBuilder*>(Mgr::Scene())) builder->Scroll(RoadPixelsToWorld(gesture.deltaMove.x));
}

void RegisterRoadScroll(engine::Registry& r) { r.Register<RoadScroll>("RoadScroll"); }

}  // namespace game
