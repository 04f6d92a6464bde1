/*
 * Shows or hides each badge of a card by the car's record and keeps the earned ones as a bit mask.
 */
#include "game/menus/finish_badges.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "game/records/car_data.h"

namespace game {

void FinishBadges::Show(const CarData& car) {
  m_Shown = 0;
  for (size_t i = 0; i < badges_.size(); ++i) {
    engine::GameObject* badge = badges_[i].Get();
    // Adventures count from 1, so bit 0 stays clear: adventures 1 and 3 give 2 + 8 = 10.
    const int adventure = static_cast<int>(i) + 1;
    const bool earned = car.HasBadge(adventure);
    if (badge) badge->SetActive(earned);
    if (earned) m_Shown |= 1 << adventure;
  }
}

void RegisterFinishBadges(engine::Registry& r) {
  r.Register<FinishBadges>("FinishBadges").Field("_Badges", &FinishBadges::badges_).State("m_Shown", &FinishBadges::m_Shown);
}

}  // namespace game
