// The small badges on a garage card: one for each adventure that the car has finished.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class CarData;

class FinishBadges final : public engine::Behaviour {
 public:
  // One badge picture per adventure, the first for "exp1"; hidden until earned.
  std::vector<engine::WeakRef<engine::GameObject>> badges_;

  int m_Shown = 0;  // badges shown, one bit per adventure as in the car record

  void Show(const CarData& car);
};

void RegisterFinishBadges(engine::Registry& r);

}  // namespace game
