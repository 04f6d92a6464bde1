// Marks an object that floats: a Water lifts the float box of it that lies under the
// surface and slows it down. The object needs a rigid body and a collider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Registry;
}

namespace game {

class FloatingObject final : public engine::Behaviour {
 public:
  engine::Vec2 center_;         // centre of the float box, own coordinates
  engine::Vec2 size_{1, 1};     // the box considered for buoyancy
  float density_ = 1;           // higher floats lower
  float sinikDepth_ = 0;        // how deep the box's bottom sinks before it is lifted
  bool fixRotation_ = false;    // the water also turns the object upright

  // World position of _Center.
  engine::Vec3 m_Pos() const;
};

void RegisterFloatingObject(engine::Registry& r);

}  // namespace game
