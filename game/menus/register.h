#pragma once

namespace game {

// The garage and the screens around it. The core types (MgrScene) must be registered first.
void RegisterMenusComponents();

}  // namespace game
