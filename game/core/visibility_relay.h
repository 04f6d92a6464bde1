// Turns the engine's became-visible and became-invisible reports on one object into
// events that any other behaviour can subscribe to.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

class VisibleEvent final : public engine::Behaviour {
 public:
  // The relay of `go`, added when it has none.
  static VisibleEvent* Get(engine::GameObject* go);

  engine::Event<> Event_BecameVisible, Event_BecameInvisible;

  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  // The invisibility reports of the shutdown raise nothing.
  void OnApplicationQuit() override { SetEnabled(false); }
};

void RegisterVisibleEvent(engine::Registry& r);

}  // namespace game
