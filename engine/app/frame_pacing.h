// Frames paced as a display's vsync paces them: frame k may start only at the k-th tick of a
// 1/fps grid, and a frame that overruns its tick waits for the next free one, as a shown
// frame waits for the next refresh.
#pragma once

#include <chrono>

namespace engine {

// How long to wait, `elapsed` after the first frame began, before the next frame may begin
// at `fps` frames a second: the time to the next tick of the grid (a whole tick when
// `elapsed` lies on one). Nothing when fps is 0 or less.
std::chrono::nanoseconds UntilNextTick(std::chrono::nanoseconds elapsed, int fps);

}  // namespace engine
