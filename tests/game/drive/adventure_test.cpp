// The adventure controller, the following camera and its bounds, and the finish.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "game/core/animator_while_visible.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/drive/camera_follow.h"
#include "tests/game/drive/drive_fixture.h"

using game::CameraFollow;

namespace {

using AdventureTest = test::DriveFixture;

// Runs an adventure with a car built from record 0 and checks its start, the camera that follows
// the car and what happens when the car reaches the finish. Drive comes first in those tests,
// since it provides the car and the adventure controller that the later lines read, and Frames or
// RunFor then lets the game act. The two tests of camera bounds skip Drive and build their own
// CameraFollow, for which the screen size has to be set beforehand. The finish is tested twice, by
// moving its trigger under the car and by driving there with a finger held down.
TEST_F(AdventureTest, TheCarStartsAtTheStartPointWithTheCameraOnItAndMusicPlaying) {
  Drive(game::CarData(0));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject()->tag(), "Car");
  auto* follow = engine::Camera::main()->gameObject()->GetComponent<CameraFollow>();
  EXPECT_EQ(follow->target_.Get(), car->gameObject());
  engine::AudioSource* music = exp->m_BGAudio.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.2f);
  // Only the start of the name is fixed, so any track with this prefix passes.
  EXPECT_THAT(music->gameObject()->name(), ::testing::StartsWith("Audio:kids_good_time_"));
  // Ending the music does two things at once: it stops the loop and starts the closing sound at
  // volume 0.5.
  exp->EndBGAudio();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("scene_end"));
  EXPECT_FLOAT_EQ(game::Mgr::Audio()->GetAudio("scene_end")->volume, 0.5f);
}

TEST_F(AdventureTest, AnimatorsRunOnlyOnScreenExceptBubblesAndFlowers) {
  Drive(game::CarData(0));
  Frames(2);
  engine::GameObject* fish = engine::GameObject::Find("Fish");
  engine::GameObject* flower = engine::GameObject::Find("Flower");
  // The adventure gives this component to the fish, and it is what switches the animator off out
  // of view. The flower goes without it, so its animator keeps running wherever it is.
  EXPECT_NE(fish->GetComponent<game::AutoAnimatorEnable>(), nullptr);
  EXPECT_FALSE(fish->GetComponent<engine::Animator>()->enabled()) << "nothing of it is ever on screen";
  EXPECT_EQ(flower->GetComponent<game::AutoAnimatorEnable>(), nullptr);
  EXPECT_TRUE(flower->GetComponent<engine::Animator>()->enabled());
}

TEST_F(AdventureTest, TheCameraSitsOnTheTargetAfterTheFirstSecond) {
  Drive(game::CarData(0));
  auto* follow = engine::Camera::main()->gameObject()->GetComponent<CameraFollow>();
  // Bounds left at zero mean no limit. Taken literally they would pin the camera to the origin.
  EXPECT_FALSE(follow->m_Limit) << "bounds (0, 0) and (0, 0)";
  follow->xOffset_ = 2;
  follow->yOffset_ = -1;
  car->SetDriveState(game::Car::DriveState::Forward);
  // Two seconds take the camera past its first second, after which it sits exactly at the car's
  // position plus the offsets, here 2 to the right and 1 down.
  RunFor(2);
  const engine::Vec3 cam = engine::Camera::main()->transform().position();
  EXPECT_NEAR(cam.x, car->transform().position().x + 2, 1e-3);
  EXPECT_NEAR(cam.y, car->transform().position().y - 1, 1e-3);
  EXPECT_FLOAT_EQ(cam.z, -10);
}

// A camera of size 10 with bounds authored for 4:3, made on a screen of another shape.
CameraFollow* BoundedCamera(engine::Vec2 max, engine::Vec2 min) {
  engine::GameObject* o = engine::GameObject::Create("Bounded Camera");
  // The object stays inactive until the bounds are filled in, because CameraFollow adapts them to
  // the screen when it wakes; on an active object it would wake with its defaults.
  o->SetActive(false);
  o->transform().SetPosition({0, 0, -10});
  o->AddComponent<engine::Camera>()->orthographicSize = 10;
  auto* follow = o->AddComponent<CameraFollow>();
  follow->maxXAndY_ = max;
  follow->minXAndY_ = min;
  o->SetActive(true);
  return follow;
}

TEST_F(AdventureTest, BoundsNarrowOnWideScreensAndStayOnTheirOwnShape) {
  struct Case {
    int width, height;
    float inward;
  };
  for (Case c : {Case{1920, 1080, (16.0f / 9 - 4.0f / 3) * 10}, Case{1024, 768, 0}, Case{960, 720, 0},
                 Case{1000, 1000, (1 - 4.0f / 3) * 10}}) {
    SCOPED_TRACE(c.width);
    // Has to come before the camera is made, since the bounds are adapted only once, on waking.
    engine::Screen::SetSize(c.width, c.height);
    CameraFollow* follow = BoundedCamera({100, 8}, {-20, -3});
    EXPECT_TRUE(follow->m_Limit);
    EXPECT_NEAR(follow->maxXAndY_.x, 100 - c.inward, 1e-3);
    EXPECT_NEAR(follow->minXAndY_.x, -20 + c.inward, 1e-3);
    EXPECT_FLOAT_EQ(follow->maxXAndY_.y, 8);
    EXPECT_FLOAT_EQ(follow->minXAndY_.y, -3);
    engine->Destroy(follow->gameObject());
  }
  EXPECT_NEAR((16.0f / 9 - 4.0f / 3) * 10, 4.44f, 0.01f);
}

TEST_F(AdventureTest, TheCameraStaysWithinItsBoundsAndTheMinimumWins) {
  // A 4:3 screen leaves the bounds as given, so the expected positions can be read straight from
  // them.
  engine::Screen::SetSize(1024, 768);
  engine::GameObject* target = engine::GameObject::Create("Target");
  CameraFollow* follow = BoundedCamera({10, 5}, {-10, -5});
  follow->target_ = target;
  // The minimum lies above the maximum on both axes. For a target at x 50 the maximum cuts it to
  // -1 and the minimum then lifts it to 1, so this camera stands at (1, 6) wherever the target
  // goes.
  CameraFollow* crossed = BoundedCamera({-1, 5}, {1, 6});
  crossed->target_ = target;
  struct Case {
    engine::Vec3 at, expected, crossedExpected;
  };
  // Past the camera's first second, so one frame is enough to bring it to each new target
  // position.
  RunFor(1.1);
  for (Case c : {Case{{3, 2, 0}, {3, 2, -10}, {1, 6, -10}}, Case{{50, 40, 0}, {10, 5, -10}, {1, 6, -10}},
                 Case{{-50, -40, 0}, {-10, -5, -10}, {1, 6, -10}}}) {
    target->transform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(follow->transform().position(), c.expected);
    EXPECT_EQ(crossed->transform().position(), c.crossedExpected);
  }
}

TEST_F(AdventureTest, OnlyTheCarsOwnObjectTriggersTheFinish) {
  Drive(game::CarData(0));
  Settle();
  engine::GameObject* finish = engine::GameObject::Find("Finish");
  auto* box = finish->GetComponent<engine::BoxCollider2D>();
  // Small enough to touch one wheel without reaching the car's body.
  box->SetSize({0.2f, 0.2f});
  // Under the right wheel only.
  engine::Vec3 wheel = car->rightWheel_->transform().position();
  finish->transform().SetPosition({wheel.x, wheel.y - 0.3f, 0});
  // A resting body may be asleep, and a sleeping body would not notice the trigger that was moved
  // under it.
  car->WakeUp();
  Frames(5);
  EXPECT_EQ(car->GetDriveState(), game::Car::DriveState::Inertia) << "a wheel does not finish";
  EXPECT_FALSE(game::Mgr::Level()->m_Loading);
  finish->transform().SetPosition(car->transform().position());
  car->WakeUp();
  Frames(5);
  EXPECT_EQ(car->GetDriveState(), game::Car::DriveState::Arrived);
  EXPECT_TRUE(game::Mgr::Level()->m_Loading);
  EXPECT_EQ(game::Mgr::Level()->m_LevelName, "newcar");
  EXPECT_FALSE(exp->m_BGAudio->isPlaying());
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("scene_end"));
}

TEST_F(AdventureTest, DrivingThroughThePreFinishAndTheFinishEndsInTheGarage) {
  // Loading the garage destroys the car, so it is held weakly and the loop skips frames in which
  // it is gone.
  engine::WeakRef<game::Car> driven = Drive(game::CarData(0));
  Settle();
  Down(Beside(400));
  std::vector<State> seen;
  double arrived = -1;
  // At most 15 s of frames, so a car that never arrives fails the checks below instead of hanging
  // the test.
  for (int i = 0; i < 60 * 15 && engine->activeScene().name() != "newcar"; ++i) {
    Frames(1);
    if (!driven) continue;
    // Only changes are recorded, which reduces hundreds of frames to the sequence of states passed
    // through.
    if (seen.empty() || seen.back() != driven->GetDriveState()) seen.push_back(driven->GetDriveState());
    if (arrived < 0 && driven->GetDriveState() == State::Arrived) arrived = engine->time.time;
  }
  EXPECT_THAT(seen, ::testing::ElementsAre(State::Forward, State::PreArrived, State::Arrived));
  EXPECT_EQ(engine->activeScene().name(), "newcar");
  EXPECT_GT(engine->time.time - arrived, 4) << "the garage loads 4 s after the finish";
}

}  // namespace
