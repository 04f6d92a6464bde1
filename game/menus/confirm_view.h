// The confirm-leave dialog of the adventures: the game pauses while it shows; stay
// closes it, leave goes back to the title. UI events run in real time, so its
// buttons work at time scale 0.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class ConfirmView final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> chinese_, english_;
  engine::WeakRef<engine::GameObject> closeButton, trueButton;

  void Start() override;
  // However it goes (a scene change included), the game runs again.
  void OnDestroy() override;

 private:
  void Close(bool leave);
};

void RegisterConfirmView(engine::Registry& r);

}  // namespace game
