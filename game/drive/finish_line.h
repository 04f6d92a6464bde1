// The finish line: the car's own object entering the pre-finish trigger lets it roll
// on by itself; entering the finish ends the drive and goes on to `_NextLevel` (the garage,
// or the road builder after a drive of the child's own road).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/flow_scenes.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class FinishLine final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> preEndTri_;
  std::string nextLevel_ = kGarageScene;

  void Start() override;

 private:
  void OnPreEnd(engine::Collider2D* other);
  void OnEnd(engine::Collider2D* other);
};

void RegisterFinishLine(engine::Registry& r);

}  // namespace game
