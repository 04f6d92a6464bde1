// The size of the screen the game draws on, in pixels. Set by the window or the
// headless run (--size); screen points have their origin at the bottom-left.
#pragma once

namespace engine::Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace engine::Screen
