/*
 * Listens to collisions on the windmill's own object and plays one of two wheel sounds when the
 * other object is tagged Car.
 */
#include "game/props/windmill.h"

#include "engine/core/registry.h"
#include "engine/physics/physics_types.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"

namespace game {

void Windmill::Start() {
  Collider2DEvent::Get(gameObject())->Event_ColliderEnter2D.Subscribe(
      [](engine::GameObject*, const engine::Collision2D& c) {
        // The object is tested for null before its tag is read.
        if (!c.gameObject || !c.gameObject->CompareTag("Car")) return;
        if (MgrAudio* audio = Mgr::Audio()) audio->RandomPlay({"iron_wheel_rotate_1", "iron_wheel_rotate_2"});
      });
}

void RegisterWindmill(engine::Registry& r) {
  r.Register<Windmill>("Windmill");
}

}  // namespace game
