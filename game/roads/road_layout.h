// Lays the child's own road out when "roaddrive" loads: the current road's pieces side by
// side from `_Start`, each at road level where the one before it ends, and then the run-out
// with the finish moved past the last piece. An empty road is the lead-in straight into the
// run-out: a short flat road to the finish.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class RoadLayout final : public engine::Behaviour {
 public:
  float start_ = 0;                             // world x where the first place begins
  engine::WeakRef<engine::GameObject> runOut_;  // the flat road and finish after the pieces

  float length_ = 0;  // world units of the pieces laid, for dumps and checks
  int pieces_ = 0;

  // Before the first frame, so that the car, the camera and the props meet the whole road.
  void Awake() override;
};

void RegisterRoadLayout(engine::Registry& r);

}  // namespace game
