// The finish line: the car's own object entering the pre-finish trigger lets it roll
// on by itself; entering the finish ends the drive and goes back to the garage.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class FinishLine final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> preEndTri_;

  void Start() override;

 private:
  void OnPreEnd(engine::Collider2D* other);
  void OnEnd(engine::Collider2D* other);
};

void RegisterFinishLine(engine::Registry& r);

}  // namespace game
