// The grid places garage dots and workshop slots; its cell positions must be exact.
#include <gtest/gtest.h>

#include "engine/ui/ui_grid.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using engine::Vec3;

// Builds grids of empty cells and checks the exact local position each cell gets. Reposition lays
// the cells out at once, while an enabled grid waits for the next frame and then switches itself
// off. Tests therefore either call Reposition or run a frame before they look.
class UIGridLayout : public ::testing::Test {
 protected:
  // No frame runs in here, so the caller can still change the grid's fields before its first
  // layout.
  engine::UIGrid* MakeGrid(int children) {
    engine::GameObject* o = engine::GameObject::Create("Grid");
    for (int i = 0; i < children; ++i) engine::CurrentEngine().CreateObject("Cell" + std::to_string(i), o);
    auto* grid = o->AddComponent<engine::UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    return grid;
  }
  Vec3 At(engine::UIGrid* grid, int child) { return grid->gameObject()->children()[child]->transform().localPosition(); }
  engine::Engine engine;
};

TEST_F(UIGridLayout, CellsFollowTheArrangementAndLineLength) {
  struct Case {
    const char* name;
    engine::UIGrid::Arrangement arrangement;
    int maxPerLine;
    bool centered;
    std::vector<Vec3> expected;  // of 5 children
  };
  using A = engine::UIGrid::Arrangement;
  // A line length of 0 means no limit. In rows of two, child 4 is in column 4 % 2 = 0 and row 4 /
  // 2 = 2, hence (0, -100). Centring shifts the whole block: three columns span 200 and two rows
  // 50, so it starts at (-100, 25), and the short last row is not centred by itself.
  const Case cases[] = {
      {"one row", A::Horizontal, 0, false, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
      {"rows of two", A::Horizontal, 2, false, {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
      {"columns of three", A::Vertical, 3, false, {{0, 0}, {0, -50}, {0, -100}, {100, 0}, {100, -50}}},
      {"centred row", A::Horizontal, 0, true, {{-200, 0}, {-100, 0}, {0, 0}, {100, 0}, {200, 0}}},
      {"centred rows of three", A::Horizontal, 3, true, {{-100, 25}, {0, 25}, {100, 25}, {-100, -25}, {0, -25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::UIGrid* grid = MakeGrid(5);
    grid->arrangement = c.arrangement;
    grid->maxPerLine = c.maxPerLine;
    grid->centered = c.centered;
    grid->Reposition();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(grid, i), c.expected[i]) << "child " << i;
    engine::DestroyImmediate(grid->gameObject());
  }
}

TEST_F(UIGridLayout, EnablingLaysOutAtTheNextUpdateThenTheGridSwitchesOff) {
  engine::UIGrid* grid = MakeGrid(3);
  engine.Frame(test::kFrame);
  EXPECT_FALSE(grid->enabled());
  EXPECT_EQ(At(grid, 2), (Vec3{200, 0, 0}));
  // A cell removed, then the grid enabled again: the gap closes.
  engine::Destroy(grid->gameObject()->children()[1].get());
  // The destroyed cell is gone after this frame, but the grid is off, so the last cell stays at
  // 200 with the gap before it.
  engine.Frame(test::kFrame);
  grid->cellWidth = 4;
  grid->SetEnabled(true);
  EXPECT_EQ(At(grid, 1), (Vec3{200, 0, 0}));  // nothing moves before the next update
  engine.Frame(test::kFrame);
  EXPECT_FALSE(grid->enabled());
  ASSERT_EQ(grid->gameObject()->children().size(), 2u);
  EXPECT_EQ(At(grid, 1), (Vec3{4, 0, 0}));
}

TEST_F(UIGridLayout, InactiveChildrenTakeNoCellUnlessAsked) {
  engine::UIGrid* grid = MakeGrid(3);
  grid->gameObject()->children()[0]->SetActive(false);
  // Child 0 gives up its cell, so the others move up by one; with hideInactive off it counts again
  // and child 2 returns to 2 * 100.
  grid->Reposition();
  EXPECT_EQ(At(grid, 1), (Vec3{0, 0, 0}));
  EXPECT_EQ(At(grid, 2), (Vec3{100, 0, 0}));
  grid->hideInactive = false;
  grid->Reposition();
  EXPECT_EQ(At(grid, 2), (Vec3{200, 0, 0}));
}

TEST_F(UIGridLayout, SortedGridsGoByName) {
  engine::GameObject* o = engine::GameObject::Create("Grid");
  for (const char* name : {"c", "a", "b"}) engine::CurrentEngine().CreateObject(name, o);
  auto* grid = o->AddComponent<engine::UIGrid>();
  grid->sorted = true;
  grid->cellWidth = 10;
  grid->Reposition();
  // Sorting decides the cells but leaves the child list in creation order, so index 0 is still
  // "c", placed third at 2 * 10.
  EXPECT_EQ(o->children()[0]->transform().localPosition().x, 20);  // "c"
  EXPECT_EQ(o->children()[1]->transform().localPosition().x, 0);   // "a"
}

}  // namespace
