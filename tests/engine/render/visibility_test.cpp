// OnBecameVisible / OnBecameInvisible follow what the cameras see, drawn or not.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/parallax_layer.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/scene_helpers.h"

using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class VisibilityJournal final : public engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnBecameVisible() override { journal->push_back("visible@" + Frame()); }
  void OnBecameInvisible() override { journal->push_back("invisible@" + Frame()); }

 private:
  static std::string Frame() { return std::to_string(engine::GameTime().frameCount); }
};

class Visibility : public ::testing::Test {
 protected:
  Visibility() {
    test::AddCamera(5);  // 16:9 at 1280x720: x from -8.89 to 8.89
    sprite = test::AddSprite("Car", test::SolidSprite({255, 0, 0, 255}), {-12, 0, 0});  // 1x1 unit
    sprite->gameObject()->AddComponent<VisibilityJournal>()->journal = &journal;
  }
  std::vector<std::string> journal;
  engine::Engine engine;
  engine::SpriteRenderer* sprite;
};

TEST_F(Visibility, AnObjectScrollingAcrossTheScreenIsSeenOnceThenLeaves) {
  // 0.1 units a frame from x = -12 to +12: its right edge enters at -8.89, its left edge leaves at +8.89.
  for (int frame = 1; frame <= 240; ++frame) {
    engine.Frame(kFrame);
    sprite->transform().SetPosition({-12 + 0.1f * frame, 0, 0});
  }
  // Entered when x + 0.5 >= -8.889 (x = -9.3, set after frame 27, seen at 28);
  // left when x - 0.5 > 8.889 (x = 9.4, set after frame 214, seen at 215).
  EXPECT_THAT(journal, ElementsAre("visible@28", "invisible@215"));
  EXPECT_FALSE(sprite->isVisible());
  // Nothing asked for a picture: the headless frames were not drawn.
  EXPECT_FALSE(engine::RenderSystem::Get().drewLastFrame());
}

TEST_F(Visibility, SwitchingTheRendererOrItsObjectOffHidesIt) {
  sprite->transform().SetPosition({0, 0, 0});
  engine.Frame(kFrame);
  sprite->SetEnabled(false);
  engine.Frame(kFrame);
  sprite->SetEnabled(true);
  engine.Frame(kFrame);
  sprite->gameObject()->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("visible@1", "invisible@2", "visible@3"));
  // Behaviours of an inactive object are not called, but the state is tracked.
  EXPECT_FALSE(sprite->isVisible());
}

TEST_F(Visibility, ACameraThatSkipsTheLayerDoesNotSeeIt) {
  sprite->transform().SetPosition({0, 0, 0});
  engine::Camera::main()->cullingMask = ~(1 << engine.NameToLayer("UI"));
  sprite->gameObject()->SetLayer(engine.NameToLayer("UI"));
  engine.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
  // A second camera for the UI sees it.
  auto* ui = engine::GameObject::Create("UI Camera");
  ui->transform().SetPosition({0, 0, -10});
  ui->AddComponent<engine::Camera>()->cullingMask = 1 << engine.NameToLayer("UI");
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("visible@2"));
}


// Switches another object on or off as it comes into view and leaves it, as a sign does for
// the decorations it stands for.
class ShowsWhenSeen final : public engine::Behaviour {
 public:
  engine::GameObject* target = nullptr;
  void OnBecameVisible() override { target->SetActive(true); }
  void OnBecameInvisible() override { target->SetActive(false); }
};

// What a callback switches on is seen in the same pass (it stands later in the list than the
// object that switched it on); the frames without a change tell nobody again.
TEST_F(Visibility, WhatACallbackSwitchesOnIsSeenInTheSamePass) {
  sprite->transform().SetPosition({0, 0, 0});
  sprite->gameObject()->AddComponent<ShowsWhenSeen>();
  std::vector<std::string> shown;
  engine::SpriteRenderer* sign = test::AddSprite("Sign", test::SolidSprite({0, 255, 0, 255}), {1, 0, 0});
  sign->gameObject()->AddComponent<VisibilityJournal>()->journal = &shown;
  sign->gameObject()->SetActive(false);
  sprite->gameObject()->GetComponent<ShowsWhenSeen>()->target = sign->gameObject();
  engine.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("visible@1"));
  EXPECT_THAT(shown, ElementsAre("visible@1"));
  for (int frame = 0; frame < 5; ++frame) engine.Frame(kFrame);
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace

namespace {

// Moves the main camera after every frame update, as a follow camera does.
class CameraDolly final : public engine::Behaviour {
 public:
  float speed = 0.5f;  // units per frame
  void LateUpdate() override {
    transform().SetPosition(transform().position() + engine::Vec3{speed, 0.1f, 0});
  }
};

// Far scenery keeps its part of the camera's movement in the same frame, and is seen where
// it is placed: a layer that moves with the camera never leaves the screen.
TEST_F(Visibility, ParallaxLayersFollowTheCameraInTheSameFrame) {
  engine::Camera* camera = engine::Camera::main();
  camera->gameObject()->AddComponent<CameraDolly>();
  engine::GameObject* hills = engine::GameObject::Create("Hills");
  hills->transform().SetPosition({2, -1, 5});
  hills->AddComponent<engine::ParallaxLayer>()->factor = {0.25f, 0};
  sprite->transform().SetPosition({0, 0, 0});
  sprite->gameObject()->AddComponent<engine::ParallaxLayer>()->factor = {1, 1};
  for (int frame = 1; frame <= 60; ++frame) {
    engine.Frame(kFrame);
    const engine::Vec3 moved = camera->transform().position() - engine::Vec3{0, 0, -10};
    ASSERT_NEAR(hills->transform().position().x, 2 + 0.25f * moved.x, 1e-4f) << frame;
    ASSERT_NEAR(hills->transform().position().y, -1, 1e-6f);
    ASSERT_NEAR(hills->transform().position().z, 5, 1e-6f);
  }
  // 30 units along, far beyond the screen's width, the sky layer is still in view.
  EXPECT_THAT(journal, ElementsAre("visible@1"));
}

// A sprite keeps its box between frames and moves it with the object while the object does not
// turn or change size. Whatever changes, the kept box is the box a new renderer works out afresh
// at the same place, bit for bit, so nothing is seen a pixel early or late.
TEST_F(Visibility, AKeptBoxIsTheBoxWorkedOutAfreshWhateverChanged) {
  auto tall = engine::Sprite::Create(test::SolidSprite({0, 0, 255, 255})->texture, {0, 0, 40, 100}, {0.2f, 0.9f});
  engine::GameObject* parent = engine::GameObject::Create("Trailer");
  parent->transform().SetPosition({0.37f, -1.13f, 0});
  parent->transform().SetEulerAngles({0, 0, 17});
  sprite->gameObject()->transform().SetParent(&parent->transform());
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  const std::vector<Step> steps = {
      {"slides", [&] { sprite->transform().SetLocalPosition({0.731f, 0.219f, 0}); }},
      {"slides again", [&] { sprite->transform().SetLocalPosition({-2.113f, 1.007f, 0}); }},
      {"its parent slides", [&] { parent->transform().SetPosition({3.91f, 0.77f, 0}); }},
      {"turns", [&] { sprite->transform().SetLocalEulerAngles({0, 0, 41}); }},
      {"grows", [&] { sprite->transform().SetLocalScale({1.5f, 0.7f, 1}); }},
      {"slides once grown", [&] { sprite->transform().SetLocalPosition({0.5f, 0.333f, 0}); }},
      {"is mirrored", [&] { sprite->flipX = true; }},
      {"shows another sprite", [&] { sprite->sprite = tall; }},
      {"shows nothing", [&] { sprite->sprite = nullptr; }},
  };
  for (const Step& step : steps) {
    step.apply();
    engine.Frame(kFrame);
    // A second renderer on the same object has kept nothing yet.
    auto* fresh = sprite->gameObject()->AddComponent<engine::SpriteRenderer>();
    fresh->sprite = sprite->sprite;
    fresh->flipX = sprite->flipX;
    const engine::Bounds kept = sprite->bounds(), afresh = fresh->bounds();
    EXPECT_EQ(kept.min, afresh.min) << step.change;
    EXPECT_EQ(kept.max, afresh.max) << step.change;
    engine::DestroyImmediate(fresh);
  }
}

}  // namespace
