#pragma once

namespace game {

// The grown-ups' corner: its title button, its panel and the panel's parts.
void RegisterGrownUpsComponents();

}  // namespace game
