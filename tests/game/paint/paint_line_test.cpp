// Lines that join two finger samples: which pixels get a stamp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/paint/paint_line.h"

using Pixels = std::vector<std::pair<int, int>>;

namespace {

// The callback appends in call order, so the returned list shows the order of the stamps as well
// as their places.
Pixels Stamps(engine::Vec2 from, engine::Vec2 to, int brushSize) {
  Pixels out;
  game::PaintLine(from, to, brushSize, [&](int x, int y) { out.push_back({x, y}); });
  return out;
}

TEST(PaintLine, StampsEveryThirdPixelForTheDefaultSizeAndNeverTheStart) {
  struct Case {
    const char* name;
    engine::Vec2 from, to;
    int brushSize;
    Pixels expected;
  };
  // The rows fit a step of brushSize / 2 + 1 in whole numbers: 5 and 4 give 3, 8 gives 5, 1 gives
  // 1. The start pixel counts as one, so size 5 from x = 0 stamps on counts 3, 6 and 9, at x = 2,
  // 5 and 8; the pixels left over at the end get no stamp.
  const Case cases[] = {
      {"end not on the count", {0, 0}, {10, 0}, 5, {{2, 0}, {5, 0}, {8, 0}}},
      {"end on the count", {0, 0}, {8, 0}, 5, {{2, 0}, {5, 0}, {8, 0}}},
      {"backwards", {10, 3}, {4, 3}, 5, {{8, 3}, {5, 3}}},
      {"vertical", {3, 0}, {3, 7}, 5, {{3, 2}, {3, 5}}},
      {"diagonal", {0, 0}, {6, 6}, 5, {{2, 2}, {5, 5}}},
      {"steep", {0, 0}, {2, 6}, 5, {{1, 2}, {2, 5}}},
      {"fractions truncate", {0.9f, 0.9f}, {8.7f, 0.2f}, 5, {{2, 0}, {5, 0}, {8, 0}}},
      {"one pixel", {4, 4}, {4, 4}, 5, {}},
      {"size 4 also every third", {0, 0}, {7, 0}, 4, {{2, 0}, {5, 0}}},
      {"size 8 every fifth", {0, 0}, {10, 0}, 8, {{4, 0}, {9, 0}}},
      {"size 1 every pixel, start included", {0, 0}, {2, 0}, 1, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Stamps(c.from, c.to, c.brushSize), c.expected) << c.name;
}

TEST(PaintLine, ALongLineStaysOnTheStraightPath) {
  Pixels stamps = Stamps({0, 0}, {300, 100}, 5);
  ASSERT_EQ(stamps.size(), 100u);  // 301 pixels visited (one per column), every third stamped
  // The ideal line is y = x / 3, so a bound of 2 on 3y - x keeps each stamp within two thirds of a
  // pixel of it.
  for (auto [x, y] : stamps) EXPECT_LE(std::abs(3 * y - x), 2) << x << "," << y;
}

}  // namespace
