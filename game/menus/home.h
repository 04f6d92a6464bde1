// The two-tap home button: the first tap opens it, a second tap within two seconds
// leaves for its scene; left alone it closes again.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class Home final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  engine::WeakRef<engine::GameObject> lockSprite_, unlockSprite_;
  std::string nextLevel_;

  bool m_Lock = true;
  bool m_PressLock = false;  // true for half a second after each accepted tap

  static constexpr float kPressLockSeconds = 0.5f;
  static constexpr float kOpenSeconds = 2.0f;

  bool IsLocked() const { return m_Lock; }
  void SetLocked(bool locked);

  void Start() override;
  void OnPress(bool isDown) override;
  void OnClick() override;

 private:
  engine::Sequence IE_Relock();
};

void RegisterHome(engine::Registry& r);

}  // namespace game
