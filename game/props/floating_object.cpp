#include "game/props/floating_object.h"

#include "engine/core/transform.h"

namespace game {

engine::Vec3 FloatingObject::m_Pos() const { return transform().TransformPoint({center_.x, center_.y, 0}); }

}  // namespace game
