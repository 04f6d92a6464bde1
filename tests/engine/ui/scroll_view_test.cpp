// Scroll views carry the promotion list and paged walls: drags move them along their
// axis only, a release drifts on, and paging settles on whole pages.
#include <gtest/gtest.h>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

class UIScroll : public test::UIScene {
 protected:
  UIScroll() {
    engine::GameObject* panelObject = engine::UI::AddChild(root->gameObject(), "Panel");
    auto* panel = panelObject->AddComponent<engine::UIPanel>();
    panel->clipping = true;
    panel->clipSize = {800, 300};
    content = engine::UI::AddChild(panelObject, "Content");
    view = content->AddComponent<engine::UIScrollView>();
    view->restrictWithinPanel = false;
    view->onStoppedMoving.Subscribe([this] { ++stopped; });
    item = Widget("Item", {0, 0}, 0, 250);
    item->gameObject()->transform().SetParent(&content->transform(), false);
    item->gameObject()->AddComponent<engine::UIDragScrollView>();
  }
  void Swipe(float dx, float dy, int steps) {
    // Starts on the item, wherever the content has gone.
    engine::Vec2 p = ScreenOfUI({content->transform().localPosition().x, 0});
    Down(p);
    for (int i = 1; i <= steps; ++i) Move(p + engine::Vec2{dx * 0.72f, dy * 0.72f} * (static_cast<float>(i) / steps));
    Up(p + engine::Vec2{dx * 0.72f, dy * 0.72f});
  }
  engine::GameObject* content;
  engine::UIScrollView* view;
  test::Recorder* item;
  int stopped = 0;
};

TEST_F(UIScroll, ADragMovesTheContentAlongItsAxisOnly) {
  view->dampen = 1000;  // no drift: only the drag itself
  Swipe(100, 60, 4);
  Frames(5);
  EXPECT_NEAR(content->transform().localPosition().x, 100, 0.5f);
  EXPECT_EQ(content->transform().localPosition().y, 0);
  EXPECT_EQ(item->Count("drag"), 4);  // the item heard the drags too
}

TEST_F(UIScroll, AReleaseDriftsOnAndThenStops) {
  Swipe(-200, 0, 4);
  float atRelease = content->transform().localPosition().x;
  Frames(120);
  float after = content->transform().localPosition().x;
  EXPECT_LT(after, atRelease - 5);
  EXPECT_FALSE(view->isMoving());
  EXPECT_EQ(stopped, 1);
}

TEST_F(UIScroll, PagingSettlesOnTheNextPageOnlyPastTheThreshold) {
  view->pageSize = {400, 0};
  Swipe(-150, 0, 5);  // beyond a fifth of a page
  Frames(90);
  EXPECT_NEAR(content->transform().localPosition().x, -400, 1e-3f);
  EXPECT_EQ(view->currentPage(), 1);
  Swipe(50, 0, 5);  // too short: springs back
  Frames(90);
  EXPECT_NEAR(content->transform().localPosition().x, -400, 1e-3f);
  Swipe(300, 0, 5);
  Frames(90);
  EXPECT_NEAR(content->transform().localPosition().x, 0, 1e-3f);
  Swipe(300, 0, 5);  // there is no page before the first
  Frames(90);
  EXPECT_NEAR(content->transform().localPosition().x, 0, 1e-3f);
  EXPECT_EQ(stopped, 4);
}

TEST_F(UIScroll, ContentIsHeldInsideThePanel) {
  view->restrictWithinPanel = true;
  Swipe(-600, 0, 6);
  Frames(120);
  // The one 250-wide item is narrower than the 800-wide view: it rests at the left edge.
  EXPECT_NEAR(content->transform().localPosition().x, -400 + 125, 0.5f);
}

}  // namespace
