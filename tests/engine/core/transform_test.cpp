// Transforms: world and local values, re-parenting, Euler angles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

// Builds small trees of objects, changes a position, angle, scale or parent, and compares the
// resulting poses with values worked out by hand. This helper compares vectors component by
// component within a tolerance, since the results pass through rotations in floating point. The
// largest test runs a table of changes against one fixed tree whose world values have been read
// beforehand, so a stale value shows up as a wrong position. The rest cover copies, refused
// parents, angle conversion and lookup by name.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ChildWorldPositionFollowsParentRotationAndScale) {
  Engine engine;
  GameObject* boat = GameObject::Create("Boat");
  GameObject* car = GameObject::Create("Car", boat);
  boat->transform().SetLocalPosition({10, 2, 0});
  boat->transform().SetLocalEulerAngles({0, 0, 90});
  boat->transform().SetLocalScale({2, 2, 1});
  car->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2),
  // and the boat's (10, 2) makes it (10, 4).
  ExpectNear(car->transform().position(), {10, 4, 0});
  EXPECT_NEAR(car->transform().eulerAngles().z, 90, 1e-3);

  car->transform().SetPosition({0, 0, 0});
  // The same steps backwards: (0, 0) less (10, 2) is (-10, -2), turned back by 90 degrees it is
  // (-2, 10), and halved it is (-1, 5).
  ExpectNear(car->transform().localPosition(), {-1, 5, 0});
  ExpectNear(boat->transform().InverseTransformPoint(boat->transform().TransformPoint({3, -1, 0})), {3, -1, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Engine engine;
  GameObject* lift = GameObject::Create("Lift");
  lift->transform().SetLocalPosition({5, 5, 0});
  lift->transform().SetLocalEulerAngles({0, 0, 30});
  GameObject* car = GameObject::Create("Car");
  car->transform().SetLocalPosition({1, 2, 0});
  car->transform().SetLocalEulerAngles({0, 0, 10});

  // With true the object stays put in the world and its local values are worked out anew.
  car->transform().SetParent(&lift->transform(), true);
  ExpectNear(car->transform().position(), {1, 2, 0});
  EXPECT_NEAR(car->transform().eulerAngles().z, 10, 1e-3);
  // 10 degrees in the world under a parent at 30 is -20 locally, which reads back as 340.
  EXPECT_NEAR(car->transform().localEulerAngles().z, 340, 1e-3);

  car->transform().SetParent(nullptr, true);
  ExpectNear(car->transform().position(), {1, 2, 0});

  // With false the local numbers stay and are now read against the lift, so the car moves in the
  // world.
  car->transform().SetParent(&lift->transform(), false);
  ExpectNear(car->transform().localPosition(), {1, 2, 0});
  EXPECT_EQ(lift->transform().childCount(), 1);
  EXPECT_EQ(lift->transform().Find("Car"), &car->transform());
}

// World values are kept between queries: every change above an object must reach it.
// A boat at (10, 0) carries a car 2 to its right, whose wheel sits 1 further right; every
// world value has been read (and kept) before the change.
struct KeptCase {
  // Names the case in the trace when a check fails.
  const char* change;
  // Makes the change under test; it may touch the objects above the wheel but is not handed the
  // wheel itself.
  std::function<void(GameObject& boat, GameObject& car, GameObject& bubble)> apply;
  // Expected world values of the wheel after the change, although its own local pose is not
  // touched.
  Vec3 wheel;
  float wheelAngle;
  Vec3 wheelScale;
};

TEST(Transform, KeptWorldValuesFollowEveryChangeAbove) {
  // The wheel starts 3 to the right of the boat, at (13, 0). Turning the boat by 90 degrees puts
  // it 3 above, at (10, 3); doubling the boat doubles the distance, giving 10 + 6 = 16.
  const KeptCase cases[] = {
      {"boat moves", [](GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalPosition({0, 5, 0}); },
       {3, 5, 0}, 0, {1, 1, 1}},
      {"boat turns", [](GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalEulerAngles({0, 0, 90}); },
       {10, 3, 0}, 90, {1, 1, 1}},
      {"boat turned in world space",
       [](GameObject& b, GameObject&, GameObject&) { b.transform().SetRotation(Quat::Euler(0, 0, 90)); },
       {10, 3, 0}, 90, {1, 1, 1}},
      {"boat rotated about itself", [](GameObject& b, GameObject&, GameObject&) { b.transform().Rotate({0, 0, 90}); },
       {10, 3, 0}, 90, {1, 1, 1}},
      {"boat grows", [](GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalScale({2, 2, 1}); },
       {16, 0, 0}, 0, {2, 2, 1}},
      {"boat translated", [](GameObject& b, GameObject&, GameObject&) { b.transform().Translate({0, 1, 0}); },
       {13, 1, 0}, 0, {1, 1, 1}},
      {"car placed in the world", [](GameObject&, GameObject& c, GameObject&) { c.transform().SetPosition({}); },
       {1, 0, 0}, 0, {1, 1, 1}},
      {"car boards the bubble, local pose kept",
       [](GameObject&, GameObject& c, GameObject& u) { c.transform().SetParent(&u.transform(), false); },
       {3, -4, 0}, 0, {1, 1, 1}},
      {"car boards the bubble, then the bubble rises and turns",
       [](GameObject&, GameObject& c, GameObject& u) {
         // The car keeps its world place (12, 0), so under the bubble at (0, -4) its local
         // position becomes (12, 4).
         c.transform().SetParent(&u.transform(), true);
         u.transform().SetPosition({0, -3, 0});
         // The half turn makes the car's offset (-12, -4), which from the bubble at (0, -3) is
         // (-12, -7). The wheel now points left of the car, at (-13, -7).
         u.transform().SetLocalEulerAngles({0, 0, 180});
       },
       {-13, -7, 0}, 180, {1, 1, 1}},
      {"car leaves the boat, then the boat moves",
       [](GameObject& b, GameObject& c, GameObject&) {
         // Detached where it stands, the car must no longer follow, so the boat's jump to 50
         // leaves the wheel at 13.
         c.transform().SetParent(nullptr, true);
         b.transform().SetLocalPosition({50, 0, 0});
       },
       {13, 0, 0}, 0, {1, 1, 1}},
  };
  for (const KeptCase& k : cases) {
    SCOPED_TRACE(k.change);
    // A fresh engine for each case, so no change carries over to the next.
    Engine engine;
    GameObject* boat = GameObject::Create("Boat");
    GameObject* car = GameObject::Create("Car", boat);
    GameObject* wheel = GameObject::Create("Wheel", car);
    GameObject* bubble = GameObject::Create("Bubble");
    boat->transform().SetLocalPosition({10, 0, 0});
    car->transform().SetLocalPosition({2, 0, 0});
    wheel->transform().SetLocalPosition({1, 0, 0});
    bubble->transform().SetLocalPosition({0, -4, 0});
    // Reads every world value once so that it is already kept when the change comes. Without this
    // the first read would happen afterwards and could not be stale.
    for (GameObject* o : {boat, car, wheel, bubble}) {
      (void)o->transform().position();
      (void)o->transform().rotation();
      (void)o->transform().lossyScale();
    }
    ExpectNear(wheel->transform().position(), {13, 0, 0});

    k.apply(*boat, *car, *bubble);
    ExpectNear(wheel->transform().position(), k.wheel);
    // The difference is wrapped before it is compared, so an angle just under 360 still counts as
    // close to 0.
    EXPECT_NEAR(WrapAngle(wheel->transform().eulerAngles().z - k.wheelAngle), 0, 1e-3f);
    ExpectNear(wheel->transform().lossyScale(), k.wheelScale);
  }
}

TEST(Transform, CopiesAndAdoptedTreesTakeTheWorldOfTheirNewParent) {
  Engine engine;
  GameObject* boat = GameObject::Create("Boat");
  boat->transform().SetLocalPosition({10, 0, 0});
  GameObject* car = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel", car);
  car->transform().SetLocalPosition({2, 0, 0});
  wheel->transform().SetLocalPosition({1, 0, 0});
  // This read also leaves the original wheel with a kept world position, which the copy made next
  // must not take over.
  ExpectNear(wheel->transform().position(), {3, 0, 0});

  // The copy keeps the car's local pose under the boat, so its wheel lies at 10 + 2 + 1 = 13.
  GameObject* copy = Instantiate(*car, boat);
  ExpectNear(copy->transform().Find("Wheel")->position(), {13, 0, 0});
  boat->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(copy->transform().Find("Wheel")->position(), {10, 3, 0});
  ExpectNear(wheel->transform().position(), {3, 0, 0});  // the original stays where it was
}

TEST(Transform, ParentingUnderItsOwnChildIsRefused) {
  Engine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  // Accepting this would close a loop, with each object above the other. The call must leave both
  // parent links as they were.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {0, 0, 350}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30}, {0, 180, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    // Compares rotations and not angles, because one rotation can have several sets of angles: a
    // half turn about y equals half turns about both x and z.
    Quat back = Quat::Euler(q.EulerAngles());
    // Equal rotations: the same quaternion up to sign.
    float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
  }
  // Angles read back as positive, so -10 becomes 350.
  EXPECT_NEAR(Quat::Euler(0, 0, -10).EulerAngles().z, 350, 1e-3);
  // A positive turn about z carries the x axis onto the y axis.
  ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(Transform, FindByPathAndSiblingOrder) {
  Engine engine;
  GameObject* ui = GameObject::Create("UI Root");
  GameObject* panel = GameObject::Create("Panel", ui);
  GameObject* play = GameObject::Create("Play", panel);
  GameObject* home = GameObject::Create("Home", panel);
  EXPECT_EQ(GameObject::Find("UI Root/Panel/Play"), play);
  // A bare name is found at any depth, while a name with slashes is followed from the root.
  EXPECT_EQ(GameObject::Find("Home"), home);
  EXPECT_EQ(GameObject::Find("UI Root/Nothing"), nullptr);
  EXPECT_EQ(play->Path(), "UI Root/Panel/Play");
  // Home was created second; index 0 moves it in front of Play.
  home->transform().SetSiblingIndex(0);
  EXPECT_EQ(panel->transform().GetChild(0), &home->transform());
  play->SetActive(false);
  EXPECT_EQ(GameObject::Find("Play"), nullptr) << "finding skips inactive objects";
}

}  // namespace
