// Pieces moved by a finger through the UI toolkit's press and drag events, and the
// panel that pans within a range set by the screen's size.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "game/workshop/drag_range_object.h"
#include "tests/game/workshop/workshop_scene.h"

using engine::Vec2;
using engine::Vec3;
using game::DragObject;
using game::DragRangeObject;

namespace {

class DragTest : public test::WorkshopScene {
 protected:
  template <typename T>
  T* Piece(Vec2 size, float rotation = 0) {
    engine::GameObject* go = engine::GameObject::Create("Piece");
    go->SetActive(false);
    go->transform().SetEulerAngles({0, 0, rotation});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    T* piece = go->AddComponent<T>();
    return piece;
  }
  static Vec3 At(const DragObject* p) { return p->transform().position(); }
  // Moves finger 0 right in small steps until the piece has taken its first drag event.
  void StartDrag(DragObject* piece, Vec2& finger) {
    for (int i = 0; i < 20 && !piece->m_Started; ++i) {
      finger.x += 0.5f;
      Move(finger);
    }
    ASSERT_TRUE(piece->m_Started);
  }
};

TEST_F(DragTest, TheFirstDragEventOnlyRecordsWhereTheFingerIs) {
  DragObject* piece = Piece<DragObject>({2, 2});
  piece->gameObject()->SetActive(true);
  Vec2 finger{0, 0};
  Down(finger);
  ASSERT_TRUE(piece->m_Pressed);
  StartDrag(piece, finger);
  EXPECT_GT(finger.x, 0.4f);
  EXPECT_EQ(At(piece), Vec3(0, 0, 0));                   // the finger has gone, the piece has not
  EXPECT_NEAR(piece->currentPos_.x, finger.x, 1e-4f);
  Move({finger.x + 1, finger.y + 0.5f});
  EXPECT_NEAR(At(piece).x, 1, 1e-4f);
  EXPECT_NEAR(At(piece).y, 0.5f, 1e-4f);
  Up({finger.x + 1, finger.y + 0.5f});
  EXPECT_FALSE(piece->m_Pressed);
}

TEST_F(DragTest, AHeldPieceIgnoresEveryOtherFinger) {
  DragObject* piece = Piece<DragObject>({4, 4});
  piece->gameObject()->SetActive(true);
  Vec2 finger{0, 0};
  Down(finger);
  StartDrag(piece, finger);
  Down({-1, -1}, 1);
  EXPECT_EQ(piece->m_TouchID, 0);
  Move({-1, 1}, 1);
  Move({-1.5f, 1.5f}, 1);
  EXPECT_EQ(At(piece), Vec3(0, 0, 0));
  Up({-1.5f, 1.5f}, 1);
  EXPECT_TRUE(piece->m_Pressed);  // the other finger's release does not end the press
  Move({finger.x, finger.y - 1});
  EXPECT_NEAR(At(piece).y, -1, 1e-4f);
}

TEST_F(DragTest, DragScaleWorksAlongThePiecesOwnAxesWhenItIsTurned) {
  // Turned a quarter: its own x axis points up the screen.
  DragObject* piece = Piece<DragObject>({4, 4}, 90);
  piece->dragScale_ = {1, 0};
  piece->gameObject()->SetActive(true);
  Vec2 finger{0, 0};
  Down(finger);
  StartDrag(piece, finger);
  Move({finger.x + 1, finger.y});  // across its own y: nothing
  EXPECT_NEAR(At(piece).x, 0, 1e-4f);
  EXPECT_NEAR(At(piece).y, 0, 1e-4f);
  Move({finger.x + 1, finger.y + 1});  // along its own x
  EXPECT_NEAR(At(piece).x, 0, 1e-4f);
  EXPECT_NEAR(At(piece).y, 1, 1e-4f);
}

TEST_F(DragTest, APanelGetsItsRangeFromTheScreenSize) {
  // The screen shows 20 x 10 world units.
  struct Case {
    const char* name;
    DragRangeObject::Side side;
    Vec2 moveRange;
    Vec2 xRange, yRange;
    float startX;
  };
  const Case cases[] = {
      {"narrower than the screen", DragRangeObject::Side::Left, {12, 8}, {1, 1}, {2, 2}, 1},
      {"exactly the screen", DragRangeObject::Side::Left, {20, 10}, {1, 1}, {2, 2}, 1},
      {"wider, centred", DragRangeObject::Side::Center, {30, 14}, {-4, 6}, {0, 4}, 1},
      {"wider, left", DragRangeObject::Side::Left, {30, 14}, {-4, 6}, {0, 4}, 6},
      {"wider, right", DragRangeObject::Side::Right, {30, 14}, {-4, 6}, {0, 4}, -4},
  };
  for (const Case& c : cases) {
    DragRangeObject* panel = Piece<DragRangeObject>({1, 1});
    panel->transform().SetPosition({1, 2, 3});
    panel->side_ = c.side;
    panel->moveRange_ = c.moveRange;
    panel->centerPos_ = {1, 2, 0};
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(panel->m_XMoveRange, c.xRange) << c.name;
    EXPECT_EQ(panel->m_YMoveRange, c.yRange) << c.name;
    EXPECT_NEAR(At(panel).x, c.startX, 1e-5f) << c.name;
    EXPECT_EQ(panel->m_RePos, panel->transform().localPosition()) << c.name;
    engine::Destroy(panel->gameObject());
    Frame();
  }
}

TEST_F(DragTest, ALeftAlignedPanelSlidesLeftByTheWholeExcessAndReturns) {
  DragRangeObject* panel = Piece<DragRangeObject>({40, 20});
  panel->side_ = DragRangeObject::Side::Left;
  panel->moveRange_ = {30, 10};
  panel->gameObject()->SetActive(true);
  ASSERT_NEAR(At(panel).x, 5, 1e-5f);  // shifted right by half the excess
  Vec2 finger{0, 0};
  Down(finger);
  StartDrag(panel, finger);
  for (int i = 0; i < 8; ++i) Move({finger.x - 2.0f * (i + 1), finger.y + 1});
  EXPECT_NEAR(At(panel).x, -5, 1e-4f);  // 10 to the left, no further
  EXPECT_NEAR(At(panel).y, 0, 1e-4f);   // as tall as the screen: no vertical play
  Up({finger.x - 16, finger.y});
  panel->RePos();
  EXPECT_NEAR(At(panel).x, 5, 1e-5f);
}

}  // namespace
