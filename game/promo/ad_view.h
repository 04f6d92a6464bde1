// The promotion panel: a column of large app pictures (or one centred picture) under a
// title bar with a close button. The run-wide list state lives here as well.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_texture.h"
#include "game/promo/ad_message.h"

namespace engine {
class Registry;
}

namespace game {

class AdView final : public engine::Behaviour {
 public:
  // Kept for the whole run.
  static std::string AdUrlRoot;                 // base address of the promotion server
  static std::shared_ptr<AdMessage> Message;    // the last list read successfully
  static std::vector<int32_t> RandomList;       // the last random selection, in display order
  static int32_t maxNum_;                       // its maximum
  // Back to the state at start (a new run; tests).
  static void ResetRunState();
  // The apps the panel shows: the random selection, or the channel's fixed list.
  static std::vector<int32_t> AppList();

  std::shared_ptr<engine::Prefab> adItem_;
  std::shared_ptr<engine::Prefab> adSpace_;
  engine::WeakRef<engine::GameObject> close_;
  engine::WeakRef<engine::GameObject> moveView_;
  engine::WeakRef<engine::UITexture> bg_;
  int32_t pos = 0;

  void InitAdItems(std::vector<int32_t> list);
  void Start() override;

 private:
  engine::GameObject* AddEntry(const AdItemMessage& message, engine::Vec3 at);
  void AddSpace(engine::Vec3 at);
  engine::Sequence IE_Column(std::vector<int32_t> list);
};

void RegisterAdView(engine::Registry& r);

}  // namespace game
