// The character rating prompt: the dino holding a sign, from the third visit of its scene.
// Its button asks the number gate before the store's rating page opens; an answer hides
// it for the next five visits. The visit counter lives in the preference store.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

class Rate final : public engine::Behaviour {
 public:
  static constexpr const char* kKey = "RateInterval";

  engine::WeakRef<engine::GameObject> OK;
  engine::WeakRef<engine::GameObject> chinese_, english_;
  engine::WeakRef<engine::SkeletonAnimation> m_SkeletonAni;

  int32_t GetRateInterval() const;
  void SetRateInterval(int32_t value);

  // The rating page of the build's channel.
  static std::string RateUrl();

  void OnRateClick();
  void Start() override;

 private:
  void PlayShow();
  void PlayRandom(int which);
};

void RegisterRate(engine::Registry& r);

}  // namespace game
