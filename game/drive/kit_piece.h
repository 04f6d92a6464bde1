// A piece of road of the level kit, ready for the child's own road: the root of a template
// under Prefabs/Road/ that holds the piece's ground collider, pictures, props and scenery.
// The piece spans x = 0 to Length() from the template's origin, at road level (y = 0) at
// both ends, so that pieces set side by side drive in any order.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class KitPiece final : public engine::Behaviour {
 public:
  static constexpr float kPlaceLength = 12;  // world units of one place of the road

  int places_ = 1;  // 1 or 2

  float Length() const { return kPlaceLength * static_cast<float>(places_); }
};

void RegisterKitPiece(engine::Registry& r);

}  // namespace game
