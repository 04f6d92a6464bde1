// One entry of the promotion panel: a placeholder of the picture's height and a loading
// sign until the picture arrives; then the picture, tappable, behind the number gate.
// A failed picture is asked for again after a pause that grows from 1 s to 30 s; the
// asking ends with the entry (the panel closing).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "game/promo/ad_message.h"

namespace engine {
class Registry;
}

namespace game {

class AdItem final : public engine::Behaviour {
 public:
  static constexpr float kFirstRetry = 1;   // seconds
  static constexpr float kLongestRetry = 30;

  engine::WeakRef<engine::UISprite> empty_;
  engine::WeakRef<engine::GameObject> loading_;
  std::optional<AdItemMessage> m_Message;
  engine::WeakRef<engine::UITexture> m_Tex;
  int32_t m_Attempts = 0;        // picture downloads asked for
  float m_RetryDelay = kFirstRetry;
  bool m_Shown = false;          // the picture is on the entry

  void Init(AdItemMessage message);
  // The entry's click: the gate, then the app's store page.
  void OnItemClick();
  bool Arrived() const { return m_Message.has_value() && m_Shown && !loading_.Get(); }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence IE_Init(AdItemMessage message);
  uint64_t m_Download = 0;
};

void RegisterAdItem(engine::Registry& r);

}  // namespace game
