// Transforms: world and local values, re-parenting, Euler angles.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace engine;

namespace {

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
  ExpectNear(car->transform().position(), {10, 4, 0});
  EXPECT_NEAR(car->transform().eulerAngles().z, 90, 1e-3);

  car->transform().SetPosition({0, 0, 0});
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

  car->transform().SetParent(&lift->transform(), true);
  ExpectNear(car->transform().position(), {1, 2, 0});
  EXPECT_NEAR(car->transform().eulerAngles().z, 10, 1e-3);
  EXPECT_NEAR(car->transform().localEulerAngles().z, 340, 1e-3);

  car->transform().SetParent(nullptr, true);
  ExpectNear(car->transform().position(), {1, 2, 0});

  car->transform().SetParent(&lift->transform(), false);
  ExpectNear(car->transform().localPosition(), {1, 2, 0});
  EXPECT_EQ(lift->transform().childCount(), 1);
  EXPECT_EQ(lift->transform().Find("Car"), &car->transform());
}

TEST(Transform, ParentingUnderItsOwnChildIsRefused) {
  Engine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {0, 0, 350}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30}, {0, 180, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    // Equal rotations: the same quaternion up to sign.
    float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_NEAR(Quat::Euler(0, 0, -10).EulerAngles().z, 350, 1e-3);
  ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(Transform, FindByPathAndSiblingOrder) {
  Engine engine;
  GameObject* ui = GameObject::Create("UI Root");
  GameObject* panel = GameObject::Create("Panel", ui);
  GameObject* play = GameObject::Create("Play", panel);
  GameObject* home = GameObject::Create("Home", panel);
  EXPECT_EQ(GameObject::Find("UI Root/Panel/Play"), play);
  EXPECT_EQ(GameObject::Find("Home"), home);
  EXPECT_EQ(GameObject::Find("UI Root/Nothing"), nullptr);
  EXPECT_EQ(play->Path(), "UI Root/Panel/Play");
  home->transform().SetSiblingIndex(0);
  EXPECT_EQ(panel->transform().GetChild(0), &home->transform());
  play->SetActive(false);
  EXPECT_EQ(GameObject::Find("Play"), nullptr) << "finding skips inactive objects";
}

}  // namespace
