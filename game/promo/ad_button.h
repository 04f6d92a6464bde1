// The promotion button: fetches the list when its scene starts, features one app with its
// button picture and opens the panel when tapped. Without a network, or without a server
// address for this build, it removes itself and asks nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_tweener.h"
#include "game/promo/ad_message.h"

namespace engine {
class Registry;
}

namespace game {

class AdButton final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> button_;
  engine::WeakRef<engine::TweenPosition> tween_;
  int32_t m_Featured = 0;   // the featured app's number, 0 when none

  // The base address for this build: _AdUrlRoot when set, else the channel's.
  static std::string ChooseAdUrlRoot();
  // Picks the featured app from the list (also the random selection); 0 when none.
  static int32_t SelectFeatured(const AdMessage& message, bool& addClick);

  void OnClick();
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence IE_Start();
  engine::Sequence IE_Rearm();
  void ShowButtonPicture(const AdItemMessage& item);
  uint64_t m_ListDownload = 0;
  uint64_t m_PictureDownload = 0;
};

void RegisterAdButton(engine::Registry& r);

}  // namespace game
