// Turns the engine's contact reports on one object into events that any other
// behaviour can subscribe to: props listen to their triggers without a class of their own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

class Collider2DEvent final : public engine::Behaviour {
 public:
  using Collider2DDelegate = engine::Event<engine::GameObject*, const engine::Collision2D&>;
  using Trigger2DDelegate = engine::Event<engine::GameObject*, engine::Collider2D*>;

  // The relay of `go`, added when it has none.
  static Collider2DEvent* Get(engine::GameObject* go);

  Collider2DDelegate Event_ColliderEnter2D, Event_ColliderStay2D, Event_ColliderExit2D;
  Trigger2DDelegate Event_TriggerEnter2D, Event_TriggerStay2D, Event_TriggerExit2D;

  void OnCollisionEnter2D(const engine::Collision2D& other) override;
  void OnCollisionStay2D(const engine::Collision2D& other) override;
  void OnCollisionExit2D(const engine::Collision2D& other) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

void RegisterCollider2DEvent(engine::Registry& r);

}  // namespace game
