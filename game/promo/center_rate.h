// The dialog rating prompt: from the fourth visit of its scene, a centred dialog with a
// rating button, a later button and the badge of the build's store; its question is a
// picture (a heart and stars). Its buttons wake one second after it shows; the rating button
// goes through the number gate, and a passed gate or "later" hide it for the next ten visits.
// The Apple build's rating button does nothing. The visit counter lives in the preference store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace engine {
class Registry;
}

namespace game {

class CenterRate final : public engine::Behaviour {
 public:
  static constexpr const char* kKey = "CenterRateInterval";
  static constexpr float kButtonsDelay = 1;

  engine::WeakRef<engine::GameObject> all_, ok_, late_;
  std::vector<engine::WeakRef<engine::GameObject>> platforms_;  // Google, Amazon, Huawei badges
  std::vector<engine::WeakRef<engine::GameObject>> chinese_, chineseTr_, english_;
  int32_t num_ = 2;
  bool m_Live = false;  // the buttons answer

  int32_t GetRateInterval() const;
  void SetRateInterval(int32_t value);

  // The page the dialog's rating button opens; empty for the Apple build.
  static std::string RateUrl();

  void OnRateClick();
  void OnLateClick();
  void Start() override;

 private:
  engine::Sequence IE_WakeButtons();
};

void RegisterCenterRate(engine::Registry& r);

}  // namespace game
