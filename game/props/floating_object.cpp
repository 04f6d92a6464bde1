/*
 * Turns the float box's centre into world space and registers the box's tunable fields under their
 * content names.
 */
#include "game/props/floating_object.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace game {

// The centre is in the object's own coordinates, so it moves and turns with the object.
engine::Vec3 FloatingObject::m_Pos() const { return transform().TransformPoint({center_.x, center_.y, 0}); }

void RegisterFloatingObject(engine::Registry& r) {
  using F = FloatingObject;
  r.Register<F>("FloatingObject")
      .Field("_Center", &F::center_)
      .Field("_Size", &F::size_, {0, 100})
      .Field("_Density", &F::density_, {0, 100})
      .Field("_SinikDepth", &F::sinikDepth_, {-100, 100})
      .Field("_FixRotation", &F::fixRotation_)
      .State("m_Pos", &F::m_Pos);
}

}  // namespace game
