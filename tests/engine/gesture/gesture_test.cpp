// Finger events drive the car and the boat, drag gestures page the garage wall, and a
// modal view switches the whole library off: each of these must hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/input/input_system.h"
#include "engine/physics/colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace {

using engine::Vec2;

// Drives the gesture library with injected pointer events and checks what comes out. Input hands
// an event to the input system, Frame lets the engine process it, and the library then raises
// finger events, which the fixture collects in downs and ups. Drags take another way out: they go
// to a handler on the object that was under the finger, here a DragLog. Each test therefore
// injects, runs a frame, and only then looks at the results.
constexpr float kFrame = 1.0f / 60.0f;

// Keeps a copy of each gesture in order of arrival, so that phases and distances can be checked
// once the drag is over.
class DragLog final : public engine::Behaviour, public engine::DragGestureHandler {
 public:
  std::vector<engine::DragGesture> gestures;
  void OnDragGesture(const engine::DragGesture& g) override { gestures.push_back(g); }
};

class Gestures : public ::testing::Test {
 protected:
  // The engine is a member, so it already exists when this body creates objects in it.
  Gestures() {
    // Fixes the size because the tests give positions in pixels; the drag test relies on (640,
    // 360) being the centre.
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    // Kept so that a test can deactivate or destroy the object the library runs on.
    main = engine::GameObject::Create("FingerGestures")->AddComponent<engine::FingerGestures>();
    engine::Gestures::fingerDown().Subscribe([this](const engine::FingerEvent& e) {
      downs.push_back(e);
    });
    engine::Gestures::fingerUp().Subscribe([this](const engine::FingerEvent& e) { ups.push_back(e); });
  }
  void Input(engine::PointerEvent::Kind kind, int finger, Vec2 p) {
    engine::InputSystem::Get().InjectPointer(kind, finger, p);
  }
  void Frame() { engine.Frame(kFrame); }

  engine::Engine engine;
  engine::FingerGestures* main;
  std::vector<engine::FingerEvent> downs, ups;
};

TEST_F(Gestures, FingerDownAndUpCarryTheFingerAndItsPositions) {
  Input(engine::PointerEvent::Kind::Down, 2, {900, 300});
  Frame();
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].finger, 2);
  EXPECT_EQ(downs[0].position, (Vec2{900, 300}));
  Input(engine::PointerEvent::Kind::Move, 2, {950, 320});
  Frame();
  Input(engine::PointerEvent::Kind::Up, 2, {960, 330});
  Frame();
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].finger, 2);
  EXPECT_EQ(ups[0].position, (Vec2{960, 330}));
  EXPECT_EQ(ups[0].startPosition, (Vec2{900, 300}));
  // The press is handled in the first frame and the release in the third, so the finger was held
  // for two frames.
  EXPECT_NEAR(ups[0].timeHeldDown, 2 * kFrame, 1e-4f);
}

TEST_F(Gestures, TheFingerListFollowsEveryFingerOnTheScreen) {
  // Places the fingers at x = 100, 300 and 500.
  for (int f = 0; f < 3; ++f) Input(engine::PointerEvent::Kind::Down, f, {100.0f + f * 200, 100});
  Frame();
  EXPECT_EQ(engine::Gestures::fingerCount(), 3);
  EXPECT_EQ(downs.size(), 3u);
  Input(engine::PointerEvent::Kind::Up, 1, {300, 100});
  Frame();
  ASSERT_EQ(engine::Gestures::fingerCount(), 2);
  EXPECT_EQ(engine::Gestures::fingers()[0].index, 0);
  // The list closes up when finger 1 leaves, so an entry's place in it is not the finger's number;
  // read index to tell which finger it is.
  EXPECT_EQ(engine::Gestures::fingers()[1].index, 2);
  EXPECT_EQ(engine::Gestures::fingers()[1].position, (Vec2{500, 100}));
  Input(engine::PointerEvent::Kind::Up, 0, {100, 100});
  Input(engine::PointerEvent::Kind::Up, 2, {500, 100});
  Frame();
  EXPECT_EQ(engine::Gestures::fingerCount(), 0);
  EXPECT_EQ(ups.size(), 3u);
}

TEST_F(Gestures, NothingIsDeliveredWhileTheMainBehaviourIsOff) {
  engine::Gestures::SetEnabled(false);
  EXPECT_FALSE(engine::Gestures::enabled());
  Input(engine::PointerEvent::Kind::Down, 0, {100, 100});
  Frame();
  // Switching off silences the events while the finger list is still kept up to date.
  EXPECT_EQ(engine::Gestures::fingerCount(), 1);  // the screen is still read
  Input(engine::PointerEvent::Kind::Up, 0, {100, 100});
  Frame();
  EXPECT_TRUE(downs.empty());
  EXPECT_TRUE(ups.empty());

  // A finger that went down while off gives no finger-up once switched on.
  Input(engine::PointerEvent::Kind::Down, 0, {100, 100});
  Frame();
  engine::Gestures::SetEnabled(true);
  Input(engine::PointerEvent::Kind::Up, 0, {100, 100});
  Frame();
  EXPECT_TRUE(ups.empty());
  // A press that begins after switching on is reported as usual. It is the only one counted in
  // downs for the rest of this test.
  Input(engine::PointerEvent::Kind::Down, 0, {100, 100});
  Frame();
  EXPECT_EQ(downs.size(), 1u);

  // Deactivating the object switches it off too; so does having none at all.
  main->gameObject()->SetActive(false);
  // This finger's press was reported, yet its release is not, because the object has been
  // deactivated in between.
  Input(engine::PointerEvent::Kind::Up, 0, {100, 100});
  Frame();
  engine::DestroyImmediate(main->gameObject());
  Input(engine::PointerEvent::Kind::Down, 0, {100, 100});
  Frame();
  // The count is still that of the earlier press: with the object destroyed, the new press raised
  // nothing.
  EXPECT_EQ(downs.size(), 1u);
  EXPECT_TRUE(ups.empty());
}

TEST_F(Gestures, ADragGoesToTheObjectUnderTheFingerWithItsPhases) {
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
  auto* log = wall->AddComponent<DragLog>();
  engine::GameObject* other = engine::GameObject::Create("Other");
  // Placed to the right of the wall, clear of its collider, so the drag can start on one object
  // and pass over the other.
  other->transform().SetPosition({6, 0, 0});
  other->AddComponent<engine::BoxCollider2D>();
  auto* otherLog = other->AddComponent<DragLog>();

  Vec2 start{640, 360};  // the wall's centre
  Input(engine::PointerEvent::Kind::Down, 0, start);
  // The press gets a frame of its own, so the wall is picked before the finger moves.
  Frame();
  Input(engine::PointerEvent::Kind::Move, 0, start + Vec2{4, 0});  // within the threshold
  Frame();
  EXPECT_TRUE(log->gestures.empty());
  // The first move beyond the threshold, which starts the drag.
  Input(engine::PointerEvent::Kind::Move, 0, start + Vec2{40, 0});
  Frame();
  Input(engine::PointerEvent::Kind::Move, 0, start + Vec2{460, 0});  // over the other object now
  Frame();
  Input(engine::PointerEvent::Kind::Up, 0, start + Vec2{470, 0});
  Frame();

  // Three frames past the threshold give four gestures: one start, two updates and one end.
  ASSERT_EQ(log->gestures.size(), 4u);
  EXPECT_EQ(log->gestures[0].phase, engine::GesturePhase::Started);
  EXPECT_EQ(log->gestures[1].phase, engine::GesturePhase::Updated);
  EXPECT_EQ(log->gestures[2].phase, engine::GesturePhase::Updated);
  EXPECT_EQ(log->gestures[3].phase, engine::GesturePhase::Ended);
  // Measured from the previous gesture: 460 - 40 = 420.
  EXPECT_EQ(log->gestures[1].deltaMove, (Vec2{420, 0}));
  // Measured from the press, so the first few pixels within the threshold are included.
  EXPECT_EQ(log->gestures[3].totalMove, (Vec2{470, 0}));
  // The drag stays with the object it began on, even though the finger was released elsewhere; the
  // other object hears nothing.
  EXPECT_EQ(log->gestures[3].selection.Get(), wall);
  EXPECT_TRUE(otherLog->gestures.empty());
}

}  // namespace
