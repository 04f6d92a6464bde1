// Touch phases and keys as the game reads them, from real SDL events and injected ones.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/platform/screen.h"

using engine::Input::GetTouch;
using engine::Input::touchCount;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// The tests step the engine by hand with this fixed length, so none of them waits on a real clock.
constexpr float kFrame = 1.0f / 60.0f;

// Events are pushed onto the SDL queue first and show up in the Input functions only after the
// next engine.Frame, so each check follows a Frame call.
class Touches : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  Touches() {
    // A round size keeps the sums simple: a finger at x 0.25 is at 250 px, and y 0.2 is 100 px
    // below the top.
    engine::Screen::SetSize(1000, 500);
    engine::InputSystem::Get();
    // The SDL queue outlives a single test, so events left by an earlier one would otherwise be
    // read in this test's first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Finger positions are fractions of the screen from the top-left corner, while Mouse below takes
  // pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Only the key symbol is set and the repeat field stays zero, so a second key-down must be
  // recognised as a repeat from the key already being held.
  void Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  const engine::Touch* Touch(int finger) { return engine::InputSystem::Get().tracker().Find(finger); }
  // The member shares its name with the namespace, yet engine:: still works inside the tests,
  // because lookup before :: ignores variables.
  engine::Engine engine;
};

TEST_F(Touches, AFingerGoesThroughBeganMovedStationaryEnded) {
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.2f);
  engine.Frame(kFrame);
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(GetTouch(0).fingerId, 0);
  // Origin at the bottom-left: 0.2 from the top of 500 px is 400 px up.
  EXPECT_FLOAT_EQ(GetTouch(0).position.x, 250);
  EXPECT_FLOAT_EQ(GetTouch(0).position.y, 400);

  // From (250, 400) the finger goes to x 300 and to 150 px below the top, which is 350 up, so the
  // delta is (50, -50).
  Finger(SDL_FINGERMOTION, 77, 0.3f, 0.3f);
  engine.Frame(kFrame);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(GetTouch(0).deltaPosition.x, 50);
  EXPECT_FLOAT_EQ(GetTouch(0).deltaPosition.y, -50);

  engine.Frame(kFrame);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(GetTouch(0).deltaPosition.x, 0);

  Finger(SDL_FINGERUP, 77, 0.3f, 0.3f);
  engine.Frame(kFrame);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Ended);
  // Ended lasts for one frame, and the touch leaves the list in the next.
  engine.Frame(kFrame);
  EXPECT_EQ(touchCount(), 0);
}

TEST_F(Touches, ADownAndUpInOneFrameStillShowBothPhases) {
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  // Both events are already queued, but a game that reads the phase once a frame would miss the
  // press if they were merged, so the up is held over to the next frame.
  engine.Frame(kFrame);
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Began);
  engine.Frame(kFrame);
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Ended);
  engine.Frame(kFrame);
  EXPECT_EQ(touchCount(), 0);
}

TEST_F(Touches, SeveralFingersAtOnceGetTheLowestFreeNumbers) {
  // The SDL ids are arbitrary large numbers; the game sees 0 and 1 in their place.
  Finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 200, 0.9f, 0.9f);
  engine.Frame(kFrame);
  ASSERT_EQ(touchCount(), 2);
  EXPECT_NE(Touch(0), nullptr);
  EXPECT_NE(Touch(1), nullptr);
  EXPECT_FLOAT_EQ(Touch(1)->position.x, 900);
  Finger(SDL_FINGERUP, 100, 0.1f, 0.1f);
  engine.Frame(kFrame);
  // The first frame shows finger 0 as Ended, and this second one frees its number.
  engine.Frame(kFrame);
  // Finger 0 is free again; a new finger takes it while finger 1 stays.
  Finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f);
  engine.Frame(kFrame);
  ASSERT_EQ(touchCount(), 2);
  EXPECT_EQ(Touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(Touch(1)->phase, TouchPhase::Stationary);
}

TEST_F(Touches, TheMouseIsFingerZero) {
  Mouse(SDL_MOUSEMOTION, 100, 100);  // hovering: no touch, but a mouse position
  engine.Frame(kFrame);
  EXPECT_EQ(touchCount(), 0);
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 400);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  engine.Frame(kFrame);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  Mouse(SDL_MOUSEMOTION, 150, 120);
  engine.Frame(kFrame);
  EXPECT_EQ(Touch(0)->phase, TouchPhase::Moved);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 150);
  Mouse(SDL_MOUSEBUTTONUP, 150, 120);
  engine.Frame(kFrame);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  // In the frame of the release the button reports up and is no longer held.
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(Touches, TouchesEchoedAsMouseEventsCountOnce) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks mouse events it makes out of touches with this id. Unless they are skipped, one tap
  // would count as two touches.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
  Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  engine.Frame(kFrame);
  EXPECT_EQ(touchCount(), 1);
}

// No finger-up event is sent here, so the focus loss alone has to end the touch, and as Canceled,
// not Ended.
TEST_F(Touches, LosingFocusCancelsTheFingers) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  engine.Frame(kFrame);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  engine.Frame(kFrame);
  EXPECT_EQ(GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(Touches, TheBackKeyIsEscapeFromEitherKey) {
  // Each round ends with a release, so the second key starts from a state where Escape is not
  // held.
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SCOPED_TRACE(sym);
    Key(SDL_KEYDOWN, sym);
    engine.Frame(kFrame);
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::Escape));
    Key(SDL_KEYDOWN, sym);  // auto-repeat
    engine.Frame(kFrame);
    EXPECT_FALSE(engine::Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::Escape));
    Key(SDL_KEYUP, sym);
    engine.Frame(kFrame);
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(engine::Input::GetKey(KeyCode::Escape));
  }
}

// Injected pointers keep the finger number they are given, here 3, and their positions are not
// flipped: y going from 20 to 25 gives a delta of +5.
TEST_F(Touches, InjectedInputFollowsTheSameRules) {
  auto& input = engine::InputSystem::Get();
  input.InjectKey(KeyCode::Escape, true);
  input.InjectKey(KeyCode::Escape, false);  // a press shorter than a frame is still seen
  input.InjectPointer(engine::PointerEvent::Kind::Down, 3, {10, 20});
  engine.Frame(kFrame);
  EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::Escape));
  ASSERT_NE(Touch(3), nullptr);
  EXPECT_EQ(Touch(3)->phase, TouchPhase::Began);
  input.InjectPointer(engine::PointerEvent::Kind::Move, 3, {30, 20});
  input.InjectPointer(engine::PointerEvent::Kind::Move, 3, {40, 25});
  engine.Frame(kFrame);
  // The release was injected before the first frame but is reported one frame after the press, as
  // with fingers.
  EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(Touch(3)->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Touch(3)->deltaPosition.x, 30);  // both moves of the frame add up
  EXPECT_FLOAT_EQ(Touch(3)->deltaPosition.y, 5);
}

}  // namespace
