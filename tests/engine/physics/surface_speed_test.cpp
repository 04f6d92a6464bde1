// Running surfaces: a collider whose surface speed is set carries what rests on it along
// itself, whichever of the two Box2D happens to take first, and stops carrying when set back.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using test::PhysicsTest;

class RunningSurface : public PhysicsTest {
 protected:
  // A static belt 20 long whose top is at y = 0 before it is turned by `degrees`, and a
  // box resting on it; `beltFirst` decides which of the two the world meets first.
  void Build(float speed, bool beltFirst, float degrees = 0) {
    auto makeBelt = [&] {
      belt = Box(Object("Belt", {0, 0}), {20, 1});
      belt->SetOffset({0, -0.5f});
      belt->gameObject()->transform().SetLocalEulerAngles({0, 0, degrees});
      belt->SetFriction(1);
      belt->SetSurfaceSpeed(speed);
    };
    auto makeBox = [&] {
      const float a = degrees * 3.14159265f / 180;
      GameObject* o = Object("Box", {-0.5f * std::sin(a), 0.5f * std::cos(a)});
      o->transform().SetLocalEulerAngles({0, 0, degrees});
      box = Body(o);
      Box(o, {1, 1})->SetFriction(1);
    };
    if (beltFirst) {
      makeBelt();
      makeBox();
    } else {
      makeBox();
      makeBelt();
    }
  }
  // The box's speed along the belt's own x axis.
  float AlongBelt(float degrees) const {
    const float a = degrees * 3.14159265f / 180;
    return box->velocity().x * std::cos(a) + box->velocity().y * std::sin(a);
  }

  BoxCollider2D* belt = nullptr;
  Rigidbody2D* box = nullptr;
};

TEST_F(RunningSurface, CarriesWhatRestsOnItAtItsSpeedWhicheverWayRoundTheyMeet) {
  struct Case {
    float speed, degrees;
    bool beltFirst;
  };
  for (Case c : {Case{3, 0, true}, Case{3, 0, false}, Case{-3, 0, true}, Case{-3, 0, false}, Case{2.5f, 20, true},
                 Case{2.5f, 20, false}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", turned " << c.degrees << ", belt first "
                                    << c.beltFirst);
    Build(c.speed, c.beltFirst, c.degrees);
    Steps(50);
    EXPECT_NEAR(AlongBelt(c.degrees), c.speed, 0.1f) << "up a slope too: friction holds it";
    engine.DestroyImmediate(belt->gameObject());
    engine.DestroyImmediate(box->gameObject());
  }
}

TEST_F(RunningSurface, AStoppedBeltHoldsWhatItCarried) {
  Build(3, true);
  Steps(50);
  ASSERT_NEAR(box->velocity().x, 3, 0.1f);
  belt->SetSurfaceSpeed(0);
  Steps(25);
  EXPECT_NEAR(box->velocity().x, 0, 0.05f) << "the touching pair forgets the speed it had";
}

}  // namespace
