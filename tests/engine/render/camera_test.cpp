// Screen ↔ world conversions of the orthographic camera at the phone aspects we ship for.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "tests/engine/render/scene_helpers.h"

using engine::Camera;
using engine::Vec3;

namespace {

// Checks the camera's conversions between pixels and world units, its test for visible boxes, and
// the choice among several cameras. The parameterised tests repeat for the listed phone shapes,
// while the others need just one screen size or none. Screen size is global, so the fixture sets
// it before a test and puts 1280 x 720 back afterwards. The engine is new for every test, so
// cameras from one test cannot be found by the next.
struct Aspect {
  const char* name;
  int width, height;
};

class CameraAspects : public ::testing::TestWithParam<Aspect> {
 protected:
  // The engine member is already built when SetUp runs, but no camera exists yet, so the cameras a
  // test adds meet the right screen size from the start.
  void SetUp() override { engine::Screen::SetSize(GetParam().width, GetParam().height); }
  void TearDown() override { engine::Screen::SetSize(1280, 720); }
  engine::Engine engine;
};

TEST_P(CameraAspects, ScreenAndWorldPointsRoundTrip) {
  Camera* camera = test::AddCamera(5, {3, -2, -10});
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  EXPECT_FLOAT_EQ(camera->aspect(), w / h);
  // The z of a screen point is its distance in front of the camera: 10 from a camera at z = -10
  // lands on the world plane z = 0.
  for (Vec3 screen : {Vec3{0, 0, 10}, Vec3{w, h, 10}, Vec3{w * 0.25f, h * 0.8f, 10}, Vec3{w / 2, h / 2, 10}}) {
    Vec3 world = camera->ScreenToWorldPoint(screen);
    Vec3 back = camera->WorldToScreenPoint(world);
    // x and y are in pixels and run up to 2340, so they get a wider tolerance than the depth of
    // 10.
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, screen.z, 1e-4f);
  }
  // The screen's edges are orthographicSize above and below the camera, size*aspect beside it.
  Vec3 topRight = camera->ScreenToWorldPoint({w, h, 10});
  // At 1280 x 720 the half width is 5 * 1280 / 720 = 8.89, which puts the right edge at 11.89.
  EXPECT_NEAR(topRight.x, 3 + 5 * w / h, 1e-4f);
  EXPECT_NEAR(topRight.y, -2 + 5, 1e-4f);
  EXPECT_NEAR(topRight.z, 0, 1e-4f);
  Vec3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(bottomLeft.x, 3 - 5 * w / h, 1e-4f);
  EXPECT_NEAR(bottomLeft.y, -2 - 5, 1e-4f);
}

TEST_P(CameraAspects, RotatedCameraStillRoundTrips) {
  Camera* camera = test::AddCamera(4);
  camera->transform().SetEulerAngles({0, 0, 30});
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  Vec3 world = camera->ScreenToWorldPoint({w * 0.9f, h * 0.1f, 10});
  Vec3 back = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, w * 0.9f, 1e-2f);
  EXPECT_NEAR(back.y, h * 0.1f, 1e-2f);
  // The screen's right is the camera's rotated right.
  Vec3 centre = camera->ScreenToWorldPoint({w / 2, h / 2, 10});
  Vec3 right = camera->ScreenToWorldPoint({w / 2 + 100, h / 2, 10});
  // Dividing by the length leaves a pure direction, so the number of pixels in a unit, which
  // differs between the shapes, drops out. At 30 degrees it is (0.866, 0.5).
  Vec3 dir = (right - centre) / (right - centre).Length();
  EXPECT_NEAR(dir.x, std::cos(30 * engine::kDegToRad), 1e-4f);
  EXPECT_NEAR(dir.y, std::sin(30 * engine::kDegToRad), 1e-4f);
}

TEST_P(CameraAspects, RayFromAScreenPointRunsAlongTheView) {
  Camera* camera = test::AddCamera(5);
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  engine::Ray ray = camera->ScreenPointToRay({w * 0.75f, h * 0.5f, 0});
  EXPECT_NEAR(ray.direction.z, 1, 1e-6f);
  EXPECT_NEAR(ray.origin.z, -10, 1e-5f);
  // Three quarters across the screen is halfway from the centre to the right edge, hence half of
  // the half width: 4.44 at 16:9.
  EXPECT_NEAR(ray.origin.x, 5 * w / h * 0.5f, 1e-4f);
  EXPECT_NEAR(ray.origin.y, 0, 1e-4f);
}

// The last argument names the runs after their shape. Test names may hold letters, digits and
// underscores only, which is why 19.5 is spelled 19_5.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, CameraAspects,
                         ::testing::Values(Aspect{"16x9", 1280, 720}, Aspect{"4x3", 1024, 768},
                                           Aspect{"19_5x9", 2340, 1080}),
                         [](const auto& param) { return std::string(param.param.name); });

// Boxes against what a 16:9 camera of size 5 at (3, -2, -10) shows: 8.89 either side and 5
// above and below; a camera turned a quarter round shows the wide way up and down.
TEST(CameraSight, BoxesAreSeenWhereTheyOverlapTheViewUprightOrTurned) {
  engine::Engine engine;
  engine::Screen::SetSize(1280, 720);
  Camera* camera = test::AddCamera(5, {3, -2, -10});
  // Boxes are given by their lowest and highest corners. Upright, the view spans x from -5.89 to
  // 11.89 and y from -7 to 3; turned, x from -2 to 8 and y from -10.89 to 6.89. A box at y 4 to 5
  // is therefore seen only when turned, and one starting at x = 11.5 only when upright. In depth,
  // -10.5 is still half a unit behind the camera, and 991 is 1001 units in front of it.
  struct Case {
    const char* what;
    engine::Bounds box;
    bool upright, turned;
  } cases[] = {
      {"at the centre", {{2, -3, 0}, {4, -1, 0}}, true, true},
      {"across the right edge", {{11.5f, -2, 0}, {12.5f, -1, 0}}, true, false},
      {"just right of the right edge", {{12, -2, 0}, {13, -1, 0}}, false, false},
      {"above the top edge, within the wide way", {{2.5f, 4, 0}, {3.5f, 5, 0}}, false, true},
      {"below the bottom edge", {{2, -8, 0}, {4, -7.5f, 0}}, false, true},
      {"behind the camera", {{2, -3, -20}, {4, -1, -10.5f}}, false, false},
      {"past the far plane", {{2, -3, 991}, {4, -1, 995}}, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(camera->Sees(c.box), c.upright) << "upright, " << c.what;
  // The turn is about the line of sight, so position and depth stay the same and the two boxes
  // refused for depth must be refused again.
  camera->transform().SetEulerAngles({0, 0, 90});
  for (const Case& c : cases) EXPECT_EQ(camera->Sees(c.box), c.turned) << "turned, " << c.what;
}

TEST(CameraChoice, MainIsTheTaggedCameraElseTheFirst) {
  engine::Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* first = engine::GameObject::Create("A")->AddComponent<Camera>();
  auto* tagged = test::AddCamera();
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled camera drops out of the choice although it keeps its tag.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
}

TEST(CameraChoice, ObjectsOfALayerGoToTheDeepestCameraThatDrawsIt) {
  engine::Engine engine;
  int ui = engine.NameToLayer("UI");
  Camera* world = test::AddCamera();
  // Bit n of the mask stands for layer n, so this camera draws all layers but the UI one, and the
  // next draws that one alone.
  world->cullingMask = ~(1 << ui);
  Camera* uiCamera = engine::GameObject::Create("UI Camera")->AddComponent<Camera>();
  uiCamera->cullingMask = 1 << ui;
  uiCamera->depth = 1;
  Camera* everything = engine::GameObject::Create("Debug Camera")->AddComponent<Camera>();
  // Its mask is left alone and takes in every layer asked for here, so only its lower depth makes
  // it lose to the other two.
  everything->depth = -1;
  EXPECT_EQ(Camera::ForLayer(ui), uiCamera);
  EXPECT_EQ(Camera::ForLayer(0), world);
  world->SetEnabled(false);
  // The UI camera is deeper, but its mask lacks bit 0, so depth does not help it.
  EXPECT_EQ(Camera::ForLayer(0), everything);
}

}  // namespace
