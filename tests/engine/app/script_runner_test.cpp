// Scripts driving a scene built in code, frame by frame as the headless run does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/app/script_runner.h"
#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "tests/engine/app/test_scene.h"

namespace {

// The step the wait counts below rest on: at 60 frames a second, 0.5 s is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Google Test builds a new fixture for each test, so the taps and switched objects of one do not
// reach the next. The engine member is constructed before the constructor body runs, which gives
// BuildTitleScene a live engine to create its objects in.
class Scripts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::RegisterTestComponents(); }
  Scripts() { test::BuildTitleScene(); }

  // Runs the script to its end; returns "" or its error.
  std::string Run(const std::string& text, int maxFrames = 2000) {
    // A parse error returns before the frame count is reset, so `frames` then still holds the
    // count of the run before.
    std::vector<engine::ScriptLine> lines;
    std::string error;
    if (!engine::ParseScript(text, lines, error)) return error;
    engine::ScriptRunner runner(lines, "test.script");
    frames = 0;
    // BeforeFrame carries out the script's commands and says whether a frame is to follow. It is
    // asked before the cap is checked, so at the cap it runs once more with no frame after it, and
    // a capped script returns "" just like a finished one.
    while (runner.BeforeFrame(engine) && frames < maxFrames) {
      engine.Frame(kFrame);
      ++frames;
    }
    return runner.error();
  }
  // The path must name an existing object with a TapButton; neither lookup is checked. A BigButton
  // answers too, since it derives from TapButton.
  int Taps(const char* path) {
    return engine::GameObject::Find(path)->GetComponent<test::TapButton>()->taps;
  }
  static std::string TempFile(const char* name) { return std::string(TOYCAR_BUILD_DIR) + "/" + name; }

  engine::Engine engine;
  int frames = 0;
};

// The filter in brackets picks Garage, the button with id 2, although Play has the same component
// type. The expectations take no frames of their own.
TEST_F(Scripts, TapAnObjectSelectedByTypeAndExpectItsField) {
  EXPECT_EQ(Run("tap-object @TapButton[_ID=2]\n"
                "expect @TapButton[_ID=2] TapButton.taps == 1\n"
                "expect \"UI Root/Play\" TapButton.taps == 0\n"),
            "");
  EXPECT_EQ(Taps("UI Root/Garage"), 1);
  // A tap is a down and an up on consecutive frames.
  EXPECT_EQ(frames, 2);
}

TEST_F(Scripts, TapsAtScreenFractionsFromTheTopLeft) {
  // Play is at x = -4: 640 - 288 = 352 px of 1280; y = 0 is the middle.
  EXPECT_EQ(Run("tap 0.275 0.5\nexpect @TapButton TapButton.taps == 1\n"), "");
  // Garage sits in the middle of the screen, so a fraction measured from the wrong origin could
  // land on it instead.
  EXPECT_EQ(Taps("UI Root/Garage"), 0);
}

TEST_F(Scripts, FailedExpectationsAndUnknownCommandsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait 0.1\nexpect @TapButton TapButton._ID == 7\n",
       "test.script line 2: expected @TapButton TapButton._ID == 7, found 1"},
      {"# comment\n\nfly 1 2\n", "test.script line 3: unknown command \"fly\""},
      {"expect-scene title\n", "test.script line 1: expected scene \"title\", the active scene is \"Untitled\""},
      {"tap 0.5\n", "test.script line 1: usage: tap X Y"},
      {"wait soon\n", "test.script line 1: \"soon\" is not a number (wait SECONDS)"},
      // Pixels where fractions belong: the finger would touch nowhere.
      {"tap 640 360\n", "test.script line 1: \"640 360\" is off the screen: X Y are fractions of it from 0 to 1"},
      {"drag 0.2 0.5 1.5 0.5 1\n", "test.script line 1: \"1.5 0.5\" is off the screen"},
      {"drag-object \"UI Root/Play\" -0.1 0.5 1\n", "test.script line 1: \"-0.1 0.5\" is off the screen"},
      {"expect Nowhere active == true\n", "test.script line 1: no object \"Nowhere\""},
      {"tap-object Hidden\n", "test.script line 1: \"Hidden\" is inactive"},
      {"wait-until Hidden 0.5\n", "test.script line 1: Hidden did not appear within 0.5 s (\"Hidden\" is inactive)"},
      {"wait-scene title 0.25\n", "test.script line 1: scene \"title\" was not loaded within 0.25 s"},
      {"key jump\n", "test.script line 1: unknown key \"jump\""},
  };
  for (const Case& c : cases) {
    std::string error = Run(c.script);
    // Only the beginning is compared, so a case may leave out the tail of a long message. An error
    // shorter than the expected text still fails, as substr then returns all of it.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.script;
  }
}

TEST_F(Scripts, WaitsCountHeadlessFrames) {
  EXPECT_EQ(Run("wait 0.5\n"), "");
  EXPECT_EQ(frames, 30);
  // Hidden stays inactive here, so the wait would last 2 s or 120 frames; the cap cuts it at 10,
  // before its time-out can become an error.
  EXPECT_EQ(Run("wait-until Hidden 2\n", 10), "");  // aborted by the frame cap, not finished
  EXPECT_EQ(frames, 10);
}

TEST_F(Scripts, WaitUntilSeesAnObjectSwitchedOnLater) {
  class Switcher final : public engine::Behaviour {
   public:
    void Update() override {
      // The switch happens inside the twelfth frame, so the script first sees Hidden active when
      // it is asked before the thirteenth. The expect line runs in that same call, which leaves
      // the count at 12.
      if (engine::GameTime().frameCount == 12) {
        for (auto* root : engine::Engine::Current().activeScene().GetRootGameObjects())
          if (root->name() == "Hidden") root->SetActive(true);
      }
    }
  };
  engine::GameObject::Create("Switcher")->AddComponent<Switcher>();
  EXPECT_EQ(Run("wait-until Hidden 1\nexpect Hidden active == true\n"), "");
  EXPECT_EQ(frames, 12);
}

TEST_F(Scripts, DragMovesOncePerFrameThenLifts) {
  class Tracker final : public engine::Behaviour {
   public:
    // One entry for each frame with a touch: the phase and the x position of the first finger, in
    // pixels.
    std::vector<std::pair<engine::TouchPhase, float>> seen;
    void Update() override {
      if (engine::Input::touchCount() > 0)
        seen.emplace_back(engine::Input::GetTouch(0).phase, engine::Input::GetTouch(0).position.x);
    }
  };
  auto* tracker = engine::GameObject::Create("Tracker")->AddComponent<Tracker>();
  EXPECT_EQ(Run("drag 0 0.5 1 0.5 0.1\n"), "");
  // Down, six moves over 0.1 s, up.
  ASSERT_EQ(tracker->seen.size(), 8u);
  EXPECT_EQ(tracker->seen.front().first, engine::TouchPhase::Began);
  EXPECT_FLOAT_EQ(tracker->seen.front().second, 0);
  // Entries 1 to 6 are the moves, evenly spaced over the 1280 px: the third is at 1280 * 3 / 6 =
  // 640, and the sixth has reached the end before the finger lifts.
  for (size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(tracker->seen[i].first, engine::TouchPhase::Moved);
    EXPECT_NEAR(tracker->seen[i].second, 1280.0f * i / 6, 0.5f);
  }
  EXPECT_EQ(tracker->seen.back().first, engine::TouchPhase::Ended);
}

TEST_F(Scripts, DragObjectToAnotherObject) {
  class DropTarget final : public engine::Behaviour {
   public:
    // Starts off the screen, so a release that is never seen cannot pass for one at the target.
    engine::Vec2 lastUp{-1, -1};
    void Update() override {
      for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Ended) lastUp = engine::Input::GetTouch(i).position;
    }
  };
  auto* target = engine::GameObject::Create("Drop")->AddComponent<DropTarget>();
  EXPECT_EQ(Run("drag-object-to \"UI Root/Play\" @BigButton 0.2\n"), "");
  // Big Shop is 4 units right of the middle at 72 px a unit: 640 + 288 = 928.
  EXPECT_NEAR(target->lastUp.x, 640 + 4 * 72, 0.5f);
  EXPECT_NEAR(target->lastUp.y, 360, 0.5f);
  // Taps are counted where a touch begins, so the button the drag starts from gets one.
  EXPECT_EQ(Taps("UI Root/Play"), 1);
  EXPECT_EQ(Taps("UI Root/Big Shop"), 0);  // dropped there, not tapped
}

TEST_F(Scripts, KeyHoldsTheBackKey) {
  class Back final : public engine::Behaviour {
   public:
    int held = 0, downs = 0;
    void Update() override {
      // The key calls give true or false, which add as 1 or 0: held grows on each frame the key is
      // down, downs only on the frame it goes down. At 60 frames a second, 0.25 s makes 15.
      held += engine::Input::GetKey(engine::KeyCode::Escape);
      downs += engine::Input::GetKeyDown(engine::KeyCode::Escape);
    }
  };
  auto* back = engine::GameObject::Create("Back")->AddComponent<Back>();
  EXPECT_EQ(Run("key escape 0.25\n"), "");
  EXPECT_EQ(back->downs, 1);
  EXPECT_EQ(back->held, 15);
}

TEST_F(Scripts, ScreenshotDumpAndLogWriteTheirFiles) {
  std::string shot = TempFile("script_test_shot.png"), dump = TempFile("script_test_dump.json"),
              log = TempFile("script_test_log.txt");
  // Logged before Run, to show below that the log command leaves it out.
  engine::Log::Info("before the script");
  EXPECT_EQ(Run("wait 0.05\nscreenshot \"" + shot + "\"\ndump \"" + dump + "\"\nlog \"" + log + "\"\n"), "");
  std::ifstream png(shot, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  auto image = engine::DecodePng(bytes);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  std::ifstream dumpFile(dump);
  // With exceptions switched off, a broken dump comes back as a discarded value, which the next
  // check catches, instead of throwing out of the test.
  auto json = nlohmann::json::parse(dumpFile, nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["activeScene"], "Untitled");
  std::stringstream logText;
  logText << std::ifstream(log).rdbuf();
  // Only what was logged while the script ran.
  EXPECT_EQ(logText.str().find("before the script"), std::string::npos);
  for (auto& f : {shot, dump, log}) std::remove(f.c_str());
}

// The system's events, as a phone sends them, reach every behaviour's pause callback at once
// (the workshop saves there), with a finger that was down let go; twice the same way fails.
TEST_F(Scripts, BackgroundAndForegroundPauseAndResumeAsTheSystemDoes) {
  class PauseLog final : public engine::Behaviour {
   public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
  };
  auto* log = engine::GameObject::Create("Pause Log")->AddComponent<PauseLog>();
  EXPECT_EQ(Run("wait 0.05\nbackground\nforeground\nbackground\nforeground\n"), "");
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(frames, 3);  // the wait's frames: the events take none

  // A finger on the screen when the game goes away is let go.
  log->calls.clear();
  EXPECT_EQ(Run("down 0.275 0.5\nwait 0.1\n"), "");
  // The finger belongs to the engine's input and not to the script runner, so it stays down after
  // the script that pressed it has ended.
  EXPECT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(Run("background\nforeground\nwait 0.1\n"), "");
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));

  EXPECT_EQ(Run("foreground\n"), "test.script line 1: the game is already in the foreground");
  // The run before failed without changing anything, so the game is in the foreground and the
  // first background is accepted. It is left in the background, and the last check shows that a
  // wrong argument is reported before the state is looked at.
  EXPECT_EQ(Run("background\nwait 0.1\nbackground\n"), "test.script line 3: the game is already in the background");
  EXPECT_EQ(Run("background now\n"), "test.script line 1: usage: background");
}

TEST_F(Scripts, QuitEndsTheScriptAndAsksTheGameToStop) {
  // "fly" is no command and would give an error if it were reached, so an empty result shows that
  // nothing after quit runs.
  EXPECT_EQ(Run("quit\nfly\n"), "");
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
