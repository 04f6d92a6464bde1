// A balloon resting in the air: any bump sets it rising, and a second later the car
// passes through it; once it has floated off screen it is gone. One bump in ten makes
// it squeak as it goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
struct Collision2D;
class Registry;
}  // namespace engine

namespace game {

class Balloon final : public engine::Behaviour {
 public:
  void Start() override;

  void OnBump();
  void OnInvisible();

 private:
  engine::Sequence IE_LetCarThrough();
};

void RegisterBalloon(engine::Registry& r);

}  // namespace game
