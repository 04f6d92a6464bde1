// The number gate before the store pages, as the prefab manager sees it: something that runs
// an action once a grown-up has answered it. The gate's view itself lives with the menus.
#pragma once

#include <functional>

namespace game {

class ParentGate {
 public:
  virtual ~ParentGate() = default;
  virtual void Init(std::function<void()> passedHandle) = 0;
};

}  // namespace game
