// The hint hand on its own: it rests beside what it points at wherever that is on the
// screen, waits while the veil or a dialog is up, and goes at the first finger down.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/core/dialogs.h"
#include "game/core/fade_scene.h"
#include "game/core/hint_hand.h"
#include "tests/game/game_fixture.h"

namespace {

using game::HintHand;

constexpr float kDelay = 1;

std::shared_ptr<engine::Sprite> Picture(int width, int height) {
  auto texture = std::make_shared<engine::Texture>(width, height, false);
  return engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
}

// The share of `b` that `a` lies over.
float Covered(const engine::Bounds& a, const engine::Bounds& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0 && h > 0 ? w * h / ((b.max.x - b.min.x) * (b.max.y - b.min.y)) : 0;
}

class HintHandTest : public test::GameFixture {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->orthographicSize = 7.68f;
    target = engine::GameObject::Create("Target");
    target->AddComponent<engine::SpriteRenderer>()->sprite = Picture(200, 200);  // 2 x 2 units
  }

  HintHand* MakeHand(HintHand::Gesture gesture) {
    engine::WeakRef<engine::GameObject> aimed = target;
    HintHand* hand = HintHand::Create("Hint", gesture, kDelay, [aimed](game::HintAim& aim) {
      if (!aimed) return false;
      aim.target = aimed.Get();
      aim.box = HintHand::BoxOf(aimed.Get());
      aim.sweep = {-3, 0, 0};
      return true;
    });
    if (hand) hand->hand_->GetComponent<engine::SpriteRenderer>()->sprite = Picture(140, 180);
    return hand;
  }

  engine::Bounds HandBox(const HintHand* hand) { return hand->hand_->GetComponent<engine::SpriteRenderer>()->bounds(); }

  void FingerDown() {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {5, 5});
    Frames(1);
  }

  engine::GameObject* target = nullptr;
};

// Wherever the target stands, the hand rests beside it towards the middle of the screen,
// through a whole cycle of its gesture, its fingertip at a corner of the target's box.
TEST_F(HintHandTest, RestsBesideItsTargetOnTheScreenWhereverTheTargetIs) {
  struct Case {
    const char* where;
    engine::Vec3 at;
    HintHand::Gesture gesture;
  };
  const Case cases[] = {
      {"middle", {0, 0, 0}, HintHand::Gesture::Swipe},       {"top left", {-11.5f, 6, 0}, HintHand::Gesture::Tap},
      {"top right", {11.5f, 6, 0}, HintHand::Gesture::Hold}, {"bottom left", {-11.5f, -6, 0}, HintHand::Gesture::Tap},
      {"bottom right", {11.5f, -6, 0}, HintHand::Gesture::Hold},
  };
  const engine::Bounds screen{{-13.65f, -7.68f, -1}, {13.65f, 7.68f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    target->transform().SetPosition(c.at);
    HintHand* hand = MakeHand(c.gesture);
    ASSERT_NE(hand, nullptr);
    Frames(static_cast<int>(kDelay * 60) + 2);
    ASSERT_EQ(hand->m_State, HintHand::State::Showing);
    EXPECT_EQ(hand->m_Target.Get(), target);
    const engine::Bounds box = HintHand::BoxOf(target);
    EXPECT_TRUE((hand->m_Point.x == box.min.x || hand->m_Point.x == box.max.x) &&
                (hand->m_Point.y == box.min.y || hand->m_Point.y == box.max.y))
        << "the fingertip rests at " << hand->m_Point.x << ", " << hand->m_Point.y;
    for (int frame = 0; frame < static_cast<int>(HintHand::kCycleSeconds * 60); ++frame) {
      Frames(1);
      const engine::Bounds picture = HandBox(hand);
      // The picture's box may meet the target's at the fingertip's corner, never more.
      if (c.gesture != HintHand::Gesture::Swipe) {
        ASSERT_LT(Covered(picture, box), 0.05f) << "frame " << frame;
      }
      ASSERT_TRUE(picture.min.x >= screen.min.x && picture.max.x <= screen.max.x && picture.min.y >= screen.min.y &&
                  picture.max.y <= screen.max.y)
          << "the hand leaves the screen at frame " << frame;
    }
    engine::Destroy(hand->gameObject());
    Frames(1);
  }
}

// While the veil or a dialog is up the clock does not run; once it is down, the hand waits
// its whole delay again before it shows.
TEST_F(HintHandTest, WaitsOutTheVeilAndDialogsAndThenItsWholeDelay) {
  struct Case {
    const char* what;
    void (*raise)(engine::GameObject*& dialog);
    void (*lower)(engine::GameObject*& dialog);
    int settle;  // frames for it to go once lowered
  };
  const Case cases[] = {
      {"the white veil", [](engine::GameObject*&) { game::FadeScene::FadeOut(); },
       [](engine::GameObject*&) { game::FadeScene::FadeIn(); }, 21},
      {"a dialog",
       [](engine::GameObject*& dialog) {
         dialog = engine::GameObject::Create("Dialog");
         game::MarkDialog(dialog);
       },
       [](engine::GameObject*& dialog) { dialog->SetActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HintHand* hand = MakeHand(HintHand::Gesture::Tap);
    ASSERT_NE(hand, nullptr);
    engine::GameObject* dialog = nullptr;
    c.raise(dialog);
    Frames(static_cast<int>(kDelay * 60) * 3);
    EXPECT_EQ(hand->m_State, HintHand::State::Waiting);
    EXPECT_FALSE(hand->hand_->activeSelf());
    c.lower(dialog);
    Frames(c.settle + static_cast<int>(kDelay * 60) - 5);
    EXPECT_EQ(hand->m_State, HintHand::State::Waiting) << "shown before its whole delay had passed";
    Frames(10);
    EXPECT_EQ(hand->m_State, HintHand::State::Showing);
    engine::Destroy(hand->gameObject());
    Frames(1);
  }
}

TEST_F(HintHandTest, GoesOnTheFrameAFingerGoesDownAndWaitsItsDelayAgain) {
  HintHand* hand = MakeHand(HintHand::Gesture::Drag);
  ASSERT_NE(hand, nullptr);
  Frames(static_cast<int>(kDelay * 60) + 2);
  ASSERT_EQ(hand->m_State, HintHand::State::Showing);
  EXPECT_TRUE(hand->hand_->activeSelf());
  FingerDown();
  EXPECT_EQ(hand->m_State, HintHand::State::Waiting);
  EXPECT_FALSE(hand->hand_->activeSelf());
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, 0, {5, 5});
  Frames(static_cast<int>(kDelay * 60) - 5);
  EXPECT_EQ(hand->m_State, HintHand::State::Waiting);
  Frames(10);
  EXPECT_EQ(hand->m_State, HintHand::State::Showing);
  // Its target gone, the hint is no longer wanted.
  engine::Destroy(target);
  Frames(2);
  EXPECT_EQ(hand->m_State, HintHand::State::Waiting);
}

}  // namespace
