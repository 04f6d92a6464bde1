// The number gate before every way out of the game and before the grown-ups' corner, as the
// prefab manager sees it: something that runs an action once a grown-up has answered it, and
// tells when a wrong answer shut it. The gate's view itself lives with the menus.
#pragma once

#include <functional>

namespace game {

class ParentGate {
 public:
  virtual ~ParentGate() = default;
  // `passedHandle` runs once a grown-up has passed; `failedHandle` as soon as a wrong answer
  // is pressed. Either may be empty.
  virtual void Init(std::function<void()> passedHandle, std::function<void()> failedHandle) = 0;
};

}  // namespace game
