// A coin the car eats as it drives through: a sparkle, a happy driver, and the coin
// goes at the end of its "BeEat" animation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class Coin final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> money_;  // the coin's trigger collider and animator

  // Animation event at the end of "BeEat".
  void End();

  void Awake() override;
  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
};

void RegisterCoin(engine::Registry& r);

}  // namespace game
