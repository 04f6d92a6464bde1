#pragma once

namespace game {

// Promotion and analytics behaviours.
void RegisterPromoComponents();

}  // namespace game
