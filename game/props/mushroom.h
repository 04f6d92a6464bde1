// A mushroom that pops open now and then while it is on screen: its top bounces up
// whatever stands on it and the pieces inside fly out, then it closes again.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Mushroom final : public engine::Behaviour {
 public:
  std::vector<engine::WeakRef<engine::Rigidbody2D>> items_;  // the pieces thrown out
  engine::WeakRef<engine::GameObject> land_;                 // the top, with a rigid body

  std::vector<engine::Vec3> m_StartPos;  // world positions of the items
  bool m_IsOpen = false;
  engine::Vec3 m_LandPos;

  // Called at random intervals; opens only a closed mushroom that is on screen.
  void Open();
  // Animation event of "Open": the bounce and the throw.
  void AE_Open();

  void Awake() override;
  void Start() override;

 private:
  void PutLandBack();
  void Reset();
};

void RegisterMushroom(engine::Registry& r);

}  // namespace game
