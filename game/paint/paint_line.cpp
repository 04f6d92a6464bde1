/*
 * Walks the pixels between two points with Bresenham's integer error steps, so a slanted line has
 * no gaps, and hands evenly spaced ones to the callback.
 */
#include "game/paint/paint_line.h"

#include <cstdlib>

namespace game {

void PaintLine(engine::Vec2 from, engine::Vec2 to, int brushSize, const std::function<void(int x, int y)>& stamp) {
  const int x0 = static_cast<int>(from.x), y0 = static_cast<int>(from.y);
  const int x1 = static_cast<int>(to.x), y1 = static_cast<int>(to.y);
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int spacing = brushSize / 2;
  int err = dx - dy, count = 0;
  int x = x0, y = y0;
  for (;;) {
    if (++count > spacing) {
      stamp(x, y);
      count = 0;
    }
    const int e2 = 2 * err;
    // Noted before x and y move on, so the end pixel still had its turn in the count.
    const bool atEnd = x == x1 && y == y1;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
    if (atEnd) break;
  }
}

}  // namespace game
