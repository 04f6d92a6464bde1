// A finger on the screen as the game reads it each frame. Positions are screen pixels
// from the bottom-left. The mouse counts as finger 0.
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// Keys the game reads. Escape is also the Android back key.
enum class KeyCode { Escape, Return, Space, Backspace, BackQuote, Tab, UpArrow, DownArrow, LeftArrow, RightArrow, F1 };
constexpr int kKeyCodeCount = 11;

}  // namespace engine
