// A plank that lies still until a car comes near, then tips down quickly under it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class TippingPlank final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> ignore_;   // optional: a collider the plank passes through
  engine::WeakRef<engine::GameObject> leftTri_;  // the car entering it lets the plank fall

  void Start() override;

  void OnLeftEnter(engine::GameObject* other);
  void OnPlankTouched(engine::GameObject* other);
};

void RegisterTippingPlank(engine::Registry& r);

}  // namespace game
