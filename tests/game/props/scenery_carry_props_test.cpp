// Props that hold or lift the car: the bubble that carries it, the up-draft, and the
// curtain that lives only while it can be seen.
#include <gmock/gmock.h>

#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/managers.h"
#include "game/props/bubble.h"
#include "game/props/curtain.h"
#include "game/props/updraft.h"
#include "tests/game/props/scenery_fixture.h"

namespace {

using game::Car;

// Props are built in code beside a resting car, and most contacts reach them through Enter, which
// calls the contact relay directly, so these tests do not rely on physics finding the overlap.
// Time then advances by Frames or RunFor, and the results are read from the car's control state
// and parent, the spring's connected body and the sounds playing. The bubble tests share one
// bubble from this fixture, and a table varies what happens to the car between catch and burst.
// The up-draft test instead lets physics find the car, and the curtain test moves a proxy in and
// out of view.
class BubbleTest : public test::SceneryFixture {
 protected:
  BubbleTest() {
    go = Prop("Bubble", 0.5f, 2.5f);
    // A trigger on a kinematic body neither blocks the car nor falls under gravity, so the bubble
    // stays where a test puts it.
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    spring = go->AddComponent<engine::SpringJoint2D>();
    animator = Animate(go, R"({"states": {"Float": {}}})");
    bubble = go->AddComponent<game::Bubble>();
    // Set before the first frame runs, so that the bubble's countdown uses 0.5 s and not the
    // component's own default.
    bubble->delay_ = 0.5f;
    Frames(1);
  }
  engine::GameObject* go = nullptr;
  engine::SpringJoint2D* spring = nullptr;
  engine::Animator* animator = nullptr;
  game::Bubble* bubble = nullptr;
};

TEST_F(BubbleTest, WaitsItsDelayThenTakesTheCarByItsBodyWhileStillAtItsStart) {
  EXPECT_FALSE(animator->enabled());
  // 0.55 s ends just past the 0.5 s delay, about three frames at 60 a second.
  RunFor(0.55);
  EXPECT_TRUE(animator->enabled()) << "its path starts after the delay";
  // The wheel has to come first: once the body has entered, the car is under SystemControl and a
  // wheel wrongly accepted would no longer show.
  Enter(go, WheelCollider());
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl) << "a wheel is not the body";
  Enter(go, BodyCollider());
  EXPECT_EQ(car->GetControlState(), Car::ControlState::SystemControl);
  EXPECT_EQ(car->transform().parent(), &go->transform());
  EXPECT_EQ(spring->connectedBody(), Body());
  EXPECT_FALSE(Sounds("bubble_click2").empty());
}

TEST_F(BubbleTest, ABubbleThatHasMovedSidewaysDoesNotTakeTheCar) {
  // Even a hundredth of a unit sideways is enough for a refusal. The second move takes x back and
  // adds height, so the two halves together show that only the sideways distance counts. Both
  // entries come before the 0.5 s delay is over, so catching does not wait for the animator.
  go->transform().Translate({0.01f, 0, 0});
  Enter(go, BodyCollider());
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->transform().parent(), nullptr);
  go->transform().Translate({-0.01f, 0.5f, 0});
  Enter(go, BodyCollider());
  EXPECT_EQ(car->GetControlState(), Car::ControlState::SystemControl) << "rising straight up it still may";
}

TEST_F(BubbleTest, ACarFloatingInOneBubbleIsNotSnatchedByTheNextUntilItIsHandedBack) {
  engine::GameObject* next = Prop("Next Bubble", 0.5f, 2.5f);
  next->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  next->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* nextSpring = next->AddComponent<engine::SpringJoint2D>();
  next->AddComponent<game::Bubble>();
  Frames(1);
  Enter(go, BodyCollider());
  Enter(next, BodyCollider());
  EXPECT_EQ(car->transform().parent(), &go->transform());
  EXPECT_EQ(nextSpring->connectedBody(), nullptr) << "only the bubble that holds the car pulls it";
  EXPECT_EQ(spring->connectedBody(), Body());
  bubble->End();
  // Stops here if the release failed, since the second bubble would then refuse the car for a
  // reason this test is not about.
  ASSERT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  Enter(next, BodyCollider());
  EXPECT_EQ(car->transform().parent(), &next->transform()) << "a car let go of may be caught again";
  EXPECT_EQ(nextSpring->connectedBody(), Body());
}

// What the burst does with the car, by what became of the car since it was caught.
struct Burst {
  const char* name;
  // Runs after the catch and two frames before End, so End has to judge by the car's state at that
  // moment, not by what it was when caught.
  void (*since)(Car* car, engine::GameObject* bubble);
  Car::ControlState control;
  // True only where something else has become the car's parent; in the other rows the burst must
  // leave it with no parent.
  bool parentedElsewhere;
  // Volumes expected from the pop, compared as a whole list: {1.0f} means exactly one sound at
  // full volume and {} means silence.
  std::vector<float> pop;
};

// Each row gets a bubble and a car of its own, because the test framework builds a new fixture for
// every parameter.
class BubbleBurstTest : public BubbleTest, public ::testing::WithParamInterface<Burst> {};

TEST_P(BubbleBurstTest, TheBurstHandsBackOnlyACarItStillCarries) {
  const Burst& c = GetParam();
  Enter(go, BodyCollider());
  ASSERT_EQ(car->transform().parent(), &go->transform());
  c.since(car, go);
  Frames(2);
  bubble->End();
  EXPECT_EQ(car->GetControlState(), c.control);
  EXPECT_NE(car->transform().parent(), &go->transform()) << "the bubble keeps nothing";
  EXPECT_EQ(car->transform().parent() != nullptr, c.parentedElsewhere);
  EXPECT_EQ(spring->connectedBody(), nullptr);
  // The brake belongs to the hand-back. In the remaining rows the drive state is not checked, as
  // there the bubble gives no control back.
  if (c.control == Car::ControlState::PlayerControl) {
    EXPECT_EQ(car->GetDriveState(), Car::DriveState::Brake);
  }
  Frames(1);
  EXPECT_EQ(Sounds("big_bubble_pop"), c.pop);
}

// Control returns to the player only if the car still hangs from the bubble, is still under the
// control state the catch gave it and has not arrived. The last two rows break one condition each
// while the car is still a child of the bubble: it is let go, its control state stays as it was,
// and the pop drops to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Bubble, BubbleBurstTest,
    ::testing::Values(
        Burst{"CarriedOnScreen", [](Car*, engine::GameObject*) {}, Car::ControlState::PlayerControl, false, {1.0f}},
        Burst{"CarriedUnseen",
              [](Car*, engine::GameObject* bubble) {
                // Hides the bubble without moving it, so the car still hangs there and only the
                // sound should differ from the first row.
                bubble->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
              },
              Car::ControlState::PlayerControl, false, {}},
        Burst{"TakenOverByALiftSince",
              [](Car* car, engine::GameObject*) {
                engine::GameObject* lift = engine::GameObject::Create("Lift");
                car->SetControlState(Car::ControlState::LostControl);
                car->transform().SetParent(&lift->transform(), true);
              },
              Car::ControlState::LostControl, true, {0.5f}},
        Burst{"StillHangingButSteeredByAnotherProp",
              [](Car* car, engine::GameObject*) { car->SetControlState(Car::ControlState::LostControl); },
              Car::ControlState::LostControl, false, {0.5f}},
        Burst{"ThroughTheFinishWhileHanging",
              [](Car* car, engine::GameObject*) { car->m_DriveState = Car::DriveState::Arrived; },
              Car::ControlState::SystemControl, false, {0.5f}}),
    [](const ::testing::TestParamInfo<Burst>& param) { return std::string(param.param.name); });

TEST_F(BubbleTest, AnEmptyBubblePopsAtHalfVolumeAndSilentlyOffScreen) {
  bubble->End();
  Frames(1);
  EXPECT_EQ(Sounds("big_bubble_pop"), std::vector<float>{0.5f});
  EXPECT_EQ(car->GetControlState(), Car::ControlState::PlayerControl);
  EXPECT_EQ(car->GetDriveState(), Car::DriveState::Inertia) << "the car is left as it was";
  // The fixture's clips last 1 s, so after 1.1 s the first pop is over and cannot be mistaken for
  // a second one.
  RunFor(1.1);
  go->transform().Translate({0, 40, 0});
  Frames(2);
  bubble->End();
  Frames(1);
  EXPECT_TRUE(Sounds("big_bubble_pop").empty());
}

TEST_F(BubbleTest, ACarriedCarRidesAlongTheBubblesPath) {
  Enter(go, BodyCollider());
  const float startY = CarPosition().y;
  // Sixty steps of 0.05 carry the bubble 3 units up and 3 to the right. The car need only make
  // half of that, which leaves room for the spring to stretch and the car to swing.
  for (int i = 0; i < 60; ++i) {
    go->transform().Translate({0.05f, 0.05f, 0});
    Frames(1);
  }
  EXPECT_GT(CarPosition().y, startY + 1.5f) << "hanging from the spring";
  EXPECT_GT(CarPosition().x, 1.5f);
}

class UpdraftTest : public test::SceneryFixture {};

TEST_F(UpdraftTest, LiftsTheCarWhileItIsInsideAndHumsMeanwhile) {
  engine::GameObject* go = Prop("Updraft", 0, 2);
  auto* area = go->AddComponent<engine::BoxCollider2D>();
  // Centred 2 above the car, an 8 by 8 area reaches from 2 below it to 6 above, so the car is
  // inside from the start.
  area->SetSize({8, 8});
  area->SetIsTrigger(true);
  auto* updraft = go->AddComponent<game::Updraft>();
  car->WakeUp();  // a resting car finds no new trigger
  const float startY = CarPosition().y;
  RunFor(1);
  EXPECT_EQ(updraft->m_FloatingBody.Get(), Body());
  EXPECT_GT(CarPosition().y, startY + 0.3f) << "lifted off its wheels";
  EXPECT_GT(Body()->velocity().y, 0.2f) << "and still rising";
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("alalolo"));
  go->transform().SetPosition({100, 0, 0});
  Frames(3);
  EXPECT_EQ(updraft->m_FloatingBody.Get(), nullptr);
  EXPECT_FALSE(game::Mgr::Audio()->IsPlaying("alalolo"));
  const float top = CarPosition().y;
  // The car may still be moving upwards when the draft leaves it, so it gets a full second for
  // gravity to win before the heights are compared.
  RunFor(1);
  EXPECT_LT(CarPosition().y, top) << "falls back";
}

TEST_F(UpdraftTest, TheCurtainIsAliveOnlyWhileItsProxyIsSeen) {
  engine::GameObject* go = engine::GameObject::Create("Curtain");
  go->transform().SetPosition({100, 2, 0});
  engine::GameObject* proxy = Prop("Alpha", 0);
  // Starts as a child so that the test can see the curtain detach it. A proxy still attached would
  // go inactive together with the curtain, and nothing would be left to notice when it comes into
  // view again.
  proxy->transform().SetParent(&go->transform(), true);
  proxy->transform().SetPosition({100, 2, 0});
  go->AddComponent<game::Curtain>()->alpha_ = proxy;
  Frames(2);
  EXPECT_EQ(proxy->transform().parent(), nullptr) << "left at the root to keep watching";
  EXPECT_FALSE(go->activeSelf());
  proxy->transform().SetPosition(CarPosition());
  Frames(2);
  EXPECT_TRUE(go->activeSelf());
  proxy->transform().SetPosition({100, 2, 0});
  Frames(2);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(Logged("OK"));
}

}  // namespace
