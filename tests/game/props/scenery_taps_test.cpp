// Every kind of scenery in the baked adventures that looks alive answers a tap of its own,
// and the tap leaves the car as it was; a finger that stays down on scenery drives after all.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui_system.h"
#include "game/drive/camera_follow.h"
#include "game/props/dandelion.h"
#include "game/props/fish.h"
#include "game/props/mushroom.h"
#include "game/props/tap_answer.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

// What a tap changes: the picture's turn, its height, its width, or a reading of its own.
enum class Reading { Turn, Lift, Width, Own };

// One row of the table the first test walks through. The unit of `least` follows `reading`:
// degrees for Turn, world units for Lift, scale for Width, and whatever `own` returns for Own.
// `own` stays null in rows with another reading, because Read calls it for Own alone.
struct Kind {
  const char* what;
  const char* scene;
  const char* tapped;  // the object the finger lands on
  Reading reading;
  float least;  // the reading moves at least this far during the answer
  std::function<float(engine::GameObject* tapped)> own = nullptr;
};

// Finds the object whose picture moves when `tapped` is touched: the one its TapAnswer names, or
// `tapped` itself when there is no answer or it names none. Two tap areas that give the same
// result here belong to the same thing, which is how the first test compares them.
engine::GameObject* Moves(engine::GameObject* tapped) {
  game::TapAnswer* answer = tapped->GetComponent<game::TapAnswer>();
  return answer && answer->moves_ ? answer->moves_.Get() : tapped;
}

float Read(const Kind& kind, engine::GameObject* tapped) {
  const engine::Transform& t = Moves(tapped)->transform();
  switch (kind.reading) {
    case Reading::Turn: return t.eulerAngles().z;
    case Reading::Lift: return t.position().y;
    case Reading::Width: return t.localScale().x;
    // `own` gets the tapped object, not the moving one. A row that needs the moving object calls
    // Moves itself, while the fish row reads a component on the tapped object directly.
    case Reading::Own: return kind.own(tapped);
  }
  // Reached by no enumerator, since each case above returns; it gives the function a value on
  // every path.
  return 0;
}

// The sign is dropped, so the windmill's row measures how fast the sails spin and not which way.
float Sails(engine::GameObject* tapped) {
  return std::fabs(Moves(tapped)->GetComponent<engine::Rigidbody2D>()->angularVelocity());
}

// Rows of one scene stand together because the test opens a scene only when the name differs from
// the row before. Flags are read as 0 or 1 with a `least` of 1, so such a row passes only if the
// flag flips during the answer.
const Kind kKinds[] = {
    {"a coin spins", "exp1", "Props/Coin 1/Touch", Reading::Turn, 90},
    {"a flower shakes", "exp1", "Scenery/Flower 1", Reading::Turn, 5},
    {"a dandelion blows away", "exp1", "Props/Dandelion 0/Enter", Reading::Own, 1,
     [](engine::GameObject* t) { return Moves(t)->GetComponent<game::Dandelion>()->m_CanFly ? 1.0f : 0.0f; }},
    {"a mushroom bounces open", "exp1", "Props/Mushroom 0/Land/Touch", Reading::Own, 1,
     [](engine::GameObject* t) { return Moves(t)->GetComponent<game::Mushroom>()->m_IsOpen ? 1.0f : 0.0f; }},
    {"a tethered balloon wobbles", "exp1", "Props/Balloons 0/Balloon 2/Touch", Reading::Width, 0.05f},
    {"a cloud puffs", "exp1", "Clouds/Cloud 3", Reading::Width, 0.1f},
    {"the windmill turns faster", "exp1", "Props/Windmill 0/Sails/Touch", Reading::Own, 100, Sails},
    {"a box hops", "exp1", "Props/Box 2/Touch", Reading::Lift, 0.3f},
    {"the bone hops", "exp1", "Props/Bone 0/Touch", Reading::Lift, 0.3f},
    {"a fish darts", "exp2", "Props/Pool Fish/Mother", Reading::Own, 0.01f,
     [](engine::GameObject* t) { return t->GetComponent<game::Fish>()->targetPos_.x; }},
    {"a harbour balloon wobbles", "exp2", "Balloon 0/Touch", Reading::Width, 0.05f},
    {"a cog turns", "exp3", "Scenery/Cog 1", Reading::Turn, 30},
};

class SceneryTaps : public test::DriveFixture {
 protected:
  SceneryTaps() { engine::Resources::SetRoot(TOYCAR_BUILD_DIR "/content"); }

  // A failed ASSERT_NE in here leaves only this helper; the calling test still goes on.
  void Open(const std::string& scene) {
    ASSERT_NE(Drive(game::CarData(0), scene), nullptr) << scene;
    Settle();
    // With the follow script left on, the camera would go back to the car and the point LookAt
    // returns would no longer lie over the object.
    engine::Camera::main()->gameObject()->GetComponent<game::CameraFollow>()->SetEnabled(false);
  }
  // The camera over `o`, so that it is on screen with nothing else at its centre.
  engine::Vec2 LookAt(engine::GameObject* o) {
    engine::Vec2 min, max;
    // Bounds from (2, 1) to (4, 5) give the centre (3, 3). The object must carry a collider, as
    // the result of GetComponent is used unchecked.
    o->GetComponent<engine::Collider2D>()->WorldBounds(min, max);
    const engine::Vec3 centre{(min.x + max.x) / 2, (min.y + max.y) / 2, 0};
    auto& camera = engine::Camera::main()->transform();
    camera.SetPosition({centre.x, centre.y, camera.position().z});
    // One frame runs with the camera in its new place before the centre is turned into a screen
    // point.
    Frames(1);
    return ScreenOf(centre);
  }
};

TEST_F(SceneryTaps, EachKindAnswersATapAndTheCarDrivesOnAsBefore) {
  std::string scene;
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    if (scene != kind.scene) {
      scene = kind.scene;
      Open(scene);
    }
    engine::GameObject* tapped = engine::GameObject::Find(kind.tapped);
    ASSERT_NE(tapped, nullptr) << kind.tapped;
    const engine::Vec2 at = LookAt(tapped);
    // The finger lands on the thing's tap area, or on another one of the same thing.
    engine::GameObject* under = engine::UI::ObjectUnder(at);
    ASSERT_NE(under, nullptr);
    game::TapAnswer* answer = under->GetComponent<game::TapAnswer>();
    ASSERT_NE(answer, nullptr) << "the finger lands on " << under->name();
    ASSERT_EQ(Moves(under), Moves(tapped)) << "the finger lands on " << under->name();
    // The baseline is taken anew for each row, after the camera has moved and before the finger
    // goes down, because the car is shared by the rows of a scene.
    const State drive = car->GetDriveState();
    const float speed = car->m_CurrentSpeed;
    const float before = Read(kind, tapped);

    Down(at);
    // The tap is counted when the finger goes down, not when it lifts.
    EXPECT_EQ(answer->m_Taps, 1);
    EXPECT_TRUE(answer->m_Answering);
    EXPECT_EQ(car->GetDriveState(), drive) << "the finger on the scenery drove the car";
    Up(at);
    EXPECT_EQ(car->GetDriveState(), drive) << "lifting it changed the drive";
    float moved = 0;
    // The largest change over 40 frames is kept, since a hop or a wobble can be back at its start
    // by the last frame.
    for (int frame = 0; frame < 40; ++frame) {
      const float now = Read(kind, tapped);
      // Wrapping makes a turn from 350 to 10 degrees count as 20, not 340.
      moved = std::max(moved, kind.reading == Reading::Turn ? std::fabs(engine::WrapAngle(now - before))
                                                            : std::fabs(now - before));
      Frames(1);
    }
    EXPECT_GE(moved, kind.least);
    EXPECT_EQ(car->GetDriveState(), drive) << "the tap drove the car";
    EXPECT_FLOAT_EQ(car->m_CurrentSpeed, speed);
    EXPECT_EQ(car->m_SceneryFinger, -1);
    // This lets the answer finish, so that the next row does not start while it is still running.
    RunFor(1.2);
    EXPECT_FALSE(answer->m_Answering) << "the answer is over";
  }
}

// A tap while another finger drives leaves it driving; a finger that stays on a coin drives.
TEST_F(SceneryTaps, AFingerHeldOnSceneryStillDrivesAndATapBesideADriveKeepsIt) {
  Open("exp1");
  engine::GameObject* coin = engine::GameObject::Find("Props/Coin 1/Touch");
  ASSERT_NE(coin, nullptr);
  const engine::Vec2 at = LookAt(coin);
  // Holding right of the car is what should give Forward below, so the test first makes sure that
  // the baked coin lies on that side.
  ASSERT_LT(CarPosition().x, coin->transform().position().x);

  Down(at);
  RunFor(0.15);
  EXPECT_EQ(car->GetDriveState(), State::Inertia) << "not yet a hold";
  // The two waits add up to 0.45 seconds, so the time after which a touch becomes a hold must lie
  // between 0.15 and 0.45.
  RunFor(0.3);
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "held on the coin right of the car";
  Up(at);
  EXPECT_EQ(car->GetDriveState(), State::Inertia);

  // Finger 0 keeps driving while finger 1 taps; the ids are what keep the two touches apart.
  Down(Beside(400), 0);
  ASSERT_EQ(car->GetDriveState(), State::Forward);
  engine::GameObject* flower = engine::GameObject::Find("Scenery/Flower 1");
  const engine::Vec2 flowerAt = LookAt(flower);
  Down(flowerAt, 1);
  Up(flowerAt, 1);
  EXPECT_EQ(flower->GetComponent<game::TapAnswer>()->m_Taps, 1);
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the second finger's tap stopped the drive";
  Up(Beside(400), 0);
  EXPECT_EQ(car->GetDriveState(), State::Inertia);
}

}  // namespace
