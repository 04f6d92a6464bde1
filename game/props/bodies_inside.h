// The bodies that have a collider inside a trigger area, each counted once however many
// of its colliders are in (the car's body is cut into several pieces). A body drops out
// when its last collider leaves or when it is destroyed.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class BodiesInside final {
 public:
  void Enter(engine::Collider2D* collider);
  void Exit(engine::Collider2D* collider);
  // The dynamic bodies inside that are still alive.
  std::vector<engine::Rigidbody2D*> Dynamic();
  int Count() const { return static_cast<int>(m_Inside.size()); }

 private:
  struct Inside {
    engine::WeakRef<engine::Rigidbody2D> body;
    int colliders = 0;
  };
  std::vector<Inside> m_Inside;
};

}  // namespace game
