// Scene changes through the loader: refusals, the clean-up, the fade and the
// "Loading" timeline, in a resource build and from scene packages.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content/scene_manager.h"
#include "engine/net/downloads.h"
#include "engine/platform/background_work.h"
#include "engine/ui/ui_sprite.h"
#include "game/app.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/services.h"
#include "game/core/timed_calls.h"
#include "tests/game/game_fixture.h"
#include "tests/game/package_maker.h"

using game::App;
using game::Mgr;
using game::FadeScene;
using game::LoadType;
using game::MgrLevel;

namespace {

// Length of one frame in seconds, about 0.0167. The timing tolerances below are multiples of it,
// so 4 * kFrame allows about 0.067 s.
constexpr double kFrame = 1.0 / 60.0;

// Points the game at a StreamingAssets folder under the test's data directory and begins in
// "start", so that an arrival in "Loading" or "title" shows in the active scene's name. The folder
// is set through a free function and not held by the fixture, which is why the destructor has to
// reset it.
class LevelTest : public test::GameFixture {
 protected:
  LevelTest() {
    streaming = dataDir / "StreamingAssets";
    game::SetStreamingAssetsFolder(streaming);
    engine::SceneManager::Get().LoadSceneNow("start");
  }
  ~LevelTest() override {
    game::SetStreamingAssetsFolder({});
  }
  // The override is there only while MgrConfig reads the settings. The empty list then takes it
  // away again, so what MgrConfig read is what keeps the rest of the test in package mode.
  void UseBundles() {
    App::SetSettingOverrides({"_AssetType=Bundle"});
    App::MgrConfig();
    App::SetSettingOverrides({});
  }
  std::string Active() { return engine->activeScene().name(); }
  // Headless frames take no time, but a background scene or package read does: while one
  // runs, each frame lasts a few milliseconds as it would on a device.
  void Frame() {
    // One busy source is enough to sleep. The pause costs real time only: a 600-frame wait with
    // work outstanding gives that work at least 2.4 s before the test gives up.
    if (engine::SceneManager::Get().busy() || engine::Downloads::Get().Outstanding() > 0 ||
        engine::BackgroundWork::Running() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    Frames(1);
  }
  // Steps through Frame rather than the fixture's Frames, so a load in progress gets its real time
  // between frames.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Opacity of the white veil: 0 leaves the game clear, 1 covers it completely.
  float Alpha() { return FadeScene::Fade()->m_Color.a; }

  // One sample per frame of the active scene and the fader's opacity.
  struct Sample {
    double time;
    std::string scene;
    float alpha;
  };
  // Samples are taken after each frame, so the state at the moment of the call is not in the list.
  // The loop ends only because the engine's clock advances. Some tests call this just to let time
  // pass and drop the result.
  std::vector<Sample> Record(double seconds) {
    std::vector<Sample> samples;
    const double end = engine->time.time + seconds;
    while (engine->time.time < end) {
      Frame();
      samples.push_back({engine->time.time, Active(), FadeScene::Fade()->m_Color.a});
    }
    return samples;
  }
  // Gives the engine's own time, not the time since recording began. -1 means the scene never came
  // up, so callers check for that before they subtract.
  static double FirstTimeIn(const std::vector<Sample>& s, const std::string& scene) {
    for (auto& x : s)
      if (x.scene == scene) return x.time;
    return -1;
  }
  // Takes the first sample at or after t. The 1e-6 absorbs rounding when t is itself a sum of
  // sample times. Past the end of the recording it gives -1, which fails both the "still white"
  // and the "clear" checks instead of passing by accident.
  static float AlphaAt(const std::vector<Sample>& s, double t) {
    for (auto& x : s)
      if (x.time >= t - 1e-6) return x.alpha;
    return -1;
  }

  std::filesystem::path streaming;
};

// The second request names another scene, so if its event were raised, the name check in the
// subscriber would fail as well as the count.
TEST_F(LevelTest, ASecondLoadInTheSameFrameIsRefused) {
  MgrLevel* level = Mgr::Level();
  int before = 0;
  level->Event_BeforeLoad.Subscribe([&](const std::string& name) {
    EXPECT_EQ(name, "title");
    ++before;
  });
  EXPECT_TRUE(level->Load("title", 0, LoadType::FadeAsync));
  EXPECT_FALSE(level->Load("Loading", 0, LoadType::Default));
  // No frame has run yet, so the event, m_Loading and m_LevelName must all be set inside Load
  // itself, not by the sequence that follows.
  EXPECT_EQ(before, 1) << "raised once, as soon as the load was accepted";
  EXPECT_TRUE(level->m_Loading);
  EXPECT_EQ(level->m_LevelName, "title");
  // 1.5 s leaves room for the change itself and for the 0.3 s during which the loader stays locked
  // afterwards.
  Record(1.5);
  EXPECT_EQ(Active(), "title");
  EXPECT_FALSE(level->m_Loading) << "cleared 0.3 s after the scene loaded";
}

// The "Loading" styles: fade out 0.3 s, "Loading", then the target behind a white
// screen. On a resource build "Loading" shows 1 s and then fades out 0.3 s; from
// packages it shows until the package is read and the target is ready behind it.
struct TimelineCase {
  LoadType type;
  bool bundle;
  // Seconds. The test widens the range by one frame below and eight above: 1.3 to 1.3 accepts
  // about 1.28 to 1.43 s.
  double minShown, maxShown;  // from "Loading" up to the target
  bool whiteBeforeTarget;     // the streaming style loads the target while it fades out
  double fadeInAfter;         // from the target's arrival to its fade-in; < 0: the scene fades in itself
};

class LoadingTimeline : public LevelTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(LoadingTimeline, FadesOutShowsLoadingThenTheTarget) {
  const TimelineCase c = GetParam();
  // The package must be on disk before Load asks for it. Its one object has a telling name, by
  // which the end of the test recognises that the scene came from the package.
  if (c.bundle) {
    UseBundles();
    test::WritePackage(streaming, "title",
                       {{"scenes/title.json", R"({"scene":"title","objects":[{"name":"From The Package"}]})"}});
  }
  ASSERT_TRUE(Mgr::Level()->Load("title", 0, c.type));
  // The longest case needs about 2 s: 0.3 s to "Loading", 1.3 s to the target and 0.4 s to clear.
  // 3 s leaves a margin.
  auto s = Record(3.0);

  const double loadingAt = FirstTimeIn(s, "Loading"), titleAt = FirstTimeIn(s, "title");
  // Stops here if a scene never appeared, because the checks below would otherwise calculate with
  // -1.
  ASSERT_GT(loadingAt, 0);
  ASSERT_GT(titleAt, 0);
  EXPECT_NEAR(loadingAt, 0.3, 4 * kFrame) << "after the 0.3 s fade out";
  EXPECT_GT(titleAt - loadingAt, c.minShown - kFrame);
  EXPECT_LT(titleAt - loadingAt, c.maxShown + 8 * kFrame);
  // Clear to white while the first scene is still up, monotonically.
  for (size_t i = 1; i < s.size() && s[i].time < loadingAt; ++i) EXPECT_GE(s[i].alpha, s[i - 1].alpha);
  // The veil moves by about 3 per second, so a 0.3 s fade out reaches roughly 0.9 and not 1. One
  // frame earlier it is near 0.85, hence this limit.
  EXPECT_GE(AlphaAt(s, loadingAt - kFrame), 0.85f);
  // Only where "Loading" stays for a second is there time to see it clear. In the quicker package
  // cases the target may already be up 0.4 s later.
  if (c.minShown >= 1) {
    EXPECT_FLOAT_EQ(AlphaAt(s, loadingAt + 0.4), 0) << "\"Loading\" fades in to clear";
  }
  if (c.whiteBeforeTarget) {
    EXPECT_GE(AlphaAt(s, titleAt - kFrame), 0.85f);
  }
  if (c.fadeInAfter >= 0) {
    // With fadeInAfter at 0.3 the veil must still be up just before that time has passed, so the
    // target is held behind white for a while after it arrives.
    if (c.whiteBeforeTarget) {
      EXPECT_GE(AlphaAt(s, titleAt + c.fadeInAfter - kFrame), 0.85f);
    }
    // Clearing from 1 at 3 per second takes about 0.33 s, so 0.4 s is enough.
    EXPECT_FLOAT_EQ(AlphaAt(s, titleAt + c.fadeInAfter + 0.4), 0);
  } else {
    // Here the loader leaves the veil up for good, and the test plays the scene's part by calling
    // FadeIn.
    EXPECT_FLOAT_EQ(s.back().alpha, 1) << "white until the scene calls FadeIn";
    FadeScene::FadeIn();
    Record(0.4);
    EXPECT_FLOAT_EQ(Alpha(), 0);
  }
  // LoadingFadeAsync is left out, as this test makes no claim about where that style takes its
  // scene from, even in package mode.
  if (c.bundle && c.type != LoadType::LoadingFadeAsync) {
    EXPECT_NE(engine::GameObject::Find("From The Package"), nullptr);
    // Reads the same path again: with the package closed, the answer has to be a file without the
    // package's object. The arrow also needs such a file to exist.
    EXPECT_EQ(engine::Resources::ReadFile("scenes/title.json")->find("From The Package"), std::string::npos)
        << "the scene package is closed once the scene is up";
  }
}

// 1.3 s is the 1 s display plus the 0.3 s fade out. The package rows with 0.3 to 0.4 have no fixed
// display time, only the fade out and a little for reading. The last row may switch almost at
// once, since its target loads during the fade out.
INSTANTIATE_TEST_SUITE_P(
    Styles, LoadingTimeline,
    ::testing::Values(TimelineCase{LoadType::LoadingFadeAsync, false, 1.3, 1.3, true, 0},
                      TimelineCase{LoadType::LoadingCacheStreamFadeAsync, false, 1.3, 1.3, true, 0},
                      TimelineCase{LoadType::LoadingCacheStreamFadeInAsync, false, 1.3, 1.3, true, -1},
                      TimelineCase{LoadType::LoadingFadeAsync, true, 1.3, 1.3, true, 0},
                      TimelineCase{LoadType::LoadingCacheStreamFadeAsync, true, 0.3, 0.4, true, 0.3},
                      TimelineCase{LoadType::LoadingCacheStreamFadeInAsync, true, 0.3, 0.4, true, -1},
                      TimelineCase{LoadType::LoadingStreamFadeAsync, true, 0, 0.2, false, 0}),
    [](const ::testing::TestParamInfo<TimelineCase>& param) {
      // GoogleTest needs unique names made of letters, digits and underscores. The same style
      // occurs in both builds, so the suffix tells the two apart.
      return "Style" + std::to_string(static_cast<int>(param.param.type)) + (param.param.bundle ? "Bundle" : "Resource");
    });

// Shows that FadeIn does not continue from the current opacity: it begins from full white, even
// when the fade out was only half done.
TEST_F(LevelTest, FadeInHalfwayThroughAFadeOutJumpsToWhiteAndClears) {
  FadeScene::FadeOut();
  Run(10);
  // Ten frames at 0.05 each make 0.5. The tolerance is under half a step, so being one frame off
  // would fail.
  EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
  EXPECT_EQ(FadeScene::Fade()->gameObject()->name(), "Fade Scene");
  FadeScene::FadeIn();
  // Checked before another frame runs, so FadeIn itself must set the opacity to 1.
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Run(1);
  EXPECT_NEAR(Alpha(), 1 - 3 * kFrame, 1e-5);
  // With the frame before, this makes 21 steps of 0.05, one more than needed, so the value must
  // stop at 0 and not go below.
  Run(20);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  engine::WeakRef<FadeScene> fader = FadeScene::Fade();
  // Replacing the scenes would take an ordinary object with it. The weak reference would then no
  // longer match what Fade() returns.
  engine->ReplaceScenes(engine->CreateScene("next", false));
  EXPECT_EQ(FadeScene::Fade(), fader.Get()) << "one fader for the whole run";
}

// With timeScale at 0, both the hold behind white and the fade in have to go on without scaled
// game time.
TEST_F(LevelTest, AGameStoppedJustAfterASceneComesStillFadesItIn) {
  for (bool bundle : {false, true}) {
    if (bundle) UseBundles();
    engine::SceneManager::Get().LoadSceneNow("start");
    // Half a second for the loader to unlock, as the second round follows a load that has just
    // finished.
    Run(30);
    // As the adventure is entered: the loader fades the new scene in.
    ASSERT_TRUE(Mgr::Level()->Load("title", 0, LoadType::LoadingCacheStreamFadeAsync)) << bundle;
    // The limit makes a load that never completes fail at the check below instead of hanging the
    // run.
    for (int i = 0; i < 600 && Active() != "title"; ++i) Frame();
    ASSERT_EQ(Active(), "title") << bundle;
    engine->time.timeScale = 0;  // the leave dialog opens at once
    // 60 frames are about 1 s, more than the 0.3 s hold and the 0.33 s fade together.
    Run(60);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "the veil froze over the dialog, bundle " << bundle;
    engine->time.timeScale = 1;
    Run(30);
  }
}

TEST_F(LevelTest, StreamStylesOnAResourceBuildSwitchLikeDefault) {
  for (LoadType type : {LoadType::Default, LoadType::StreamAsync}) {
    engine::SceneManager::Get().LoadSceneNow("start");
    Run(30);  // the loader takes loads again 0.3 s after the last scene came
    ASSERT_TRUE(Mgr::Level()->Load("title", 0.1f, type));
    auto s = Record(0.5);
    const double at = FirstTimeIn(s, "title");
    // Record stops about 0.5 s after it began, so the clock minus 0.5 is the moment of the Load
    // call. If that was 1.0, the clock now reads 1.5 and the scene is expected at 1.1, give or
    // take 0.05 s.
    EXPECT_NEAR(at, 0.1 + engine->time.time - 0.5, 3 * kFrame) << static_cast<int>(type);
    for (auto& x : s) EXPECT_FLOAT_EQ(x.alpha, 0) << "no fade";
  }
}

TEST_F(LevelTest, TheCleanUpForgetsSoundsPackagesCallsAndWidgets) {
  App::MgrConfig();
  bool pendingRan = false;
  std::vector<std::string> preLoads;
  // Due after 30 frames, while the clean-up comes at about frame 17. The test runs some 61 frames
  // in all, so a call that was not cancelled would have shown itself.
  Mgr::Tool()->YieldMethod(0.5f, [&] { pendingRan = true; });
  // A null entry will do, because only its presence in the map is checked.
  Mgr::Audio()->m_Audios["music"] = nullptr;
  engine::GameObject* persistent = engine::GameObject::Create("Kept Panel");
  // Keeps the panel through the scene change, so the widget's disappearance can only be the work
  // of the clean-up and not of the old scene going away.
  engine->DontDestroyOnLoad(persistent);
  engine::WeakRef<engine::UISprite> widget = persistent->AddComponent<engine::UISprite>();
  Mgr::Level()->Event_PreLoad.Subscribe([&](const std::string& name) { preLoads.push_back(name); });
  test::WritePackage(streaming, "Crate", {{"resources/Prefabs/Crate.json", R"({"name":"Crate"})"}});
  Mgr::Bundle()->StartSequence(Mgr::Bundle()->IE_LoadBundle("Crate"));
  Run(5);
  ASSERT_TRUE(Mgr::Bundle()->Contains("Crate"));

  ASSERT_TRUE(Mgr::Level()->Load("title", 0.2f));
  // Six frames are 0.1 s, half the delay. The ten after them bring it to about 0.27 s, just past
  // the 0.2 s.
  Run(6);
  EXPECT_TRUE(preLoads.empty()) << "the clean-up waits for the delay";
  Run(10);
  EXPECT_THAT(preLoads, ::testing::ElementsAre("title"));
  EXPECT_TRUE(Mgr::Audio()->m_Audios.empty());
  EXPECT_FALSE(Mgr::Bundle()->Contains("Crate"));
  EXPECT_FALSE(widget) << "widgets go, also on objects that survive the change";
  EXPECT_TRUE(persistent->IsAlive());
  Run(40);
  EXPECT_FALSE(pendingRan) << "the tool kit's pending calls are cancelled";
  EXPECT_EQ(Active(), "title");
}

// A change that cannot complete goes on at the title, whatever the style: the loader logs
// it, takes the veil down and takes loads again. From packages the title comes from its own.
struct FailedLoadCase {
  LoadType type;
  bool bundle;
  // "nowhere" has neither a file nor a package; "broken" a damaged package; "hollow" a
  // package without its scene
  const char* scene;
};

class FailedLoad : public LevelTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoad, GoesOnAtTheTitle) {
  const FailedLoadCase c = GetParam();
  if (c.bundle) {
    UseBundles();
    // The fallback needs a sound title package, since in package mode the title is loaded from
    // there too.
    test::WritePackage(streaming, "title",
                       {{"scenes/title.json", R"({"scene":"title","objects":[{"name":"From The Package"}]})"}});
    std::filesystem::create_directories(streaming);
    // Begins like a zip archive but goes on as plain text, so the package is present and yet
    // unreadable. The folder is created first because ofstream does not create missing
    // directories.
    std::ofstream(streaming / "broken.tcspack", std::ios::binary) << "PK\x03\x04 not a zip at all";
    test::WritePackage(streaming, "hollow", {{"readme.txt", "no scene in here"}});
  }
  MgrLevel* level = Mgr::Level();
  // Load accepts the name even though the scene cannot be had; the failure shows only later, in
  // the sequence it starts.
  ASSERT_TRUE(level->Load(c.scene, 0, c.type));
  // Waits for three things, because the scene, the lock and the veil need not settle on the same
  // frame.
  for (int i = 0; i < 600 && (Active() != "title" || level->m_Loading || Alpha() > 0); ++i) Frame();
  EXPECT_EQ(Active(), "title");
  EXPECT_FLOAT_EQ(Alpha(), 0) << "the veil is down";
  EXPECT_FALSE(level->m_Loading) << "the loader takes loads again";
  EXPECT_TRUE(Logged(std::string("Scene \"") + c.scene + "\" cannot be loaded; going back to the title"));
  EXPECT_EQ(level->m_Stream, nullptr) << "the download was released";
  EXPECT_EQ(level->sceneLoad_, nullptr);
  if (c.bundle) {
    EXPECT_NE(engine::GameObject::Find("From The Package"), nullptr);
  }
  EXPECT_FALSE(engine->quitRequested());
  // And the game goes on from there.
  Run(30);
  ASSERT_TRUE(level->Load("start", 0, LoadType::FadeAsync));
  for (int i = 0; i < 120 && Active() != "start"; ++i) Frame();
  EXPECT_EQ(Active(), "start");
}

// Eight styles, 0 to 7, with one resource case and three package cases each, make 32. "broken" and
// "hollow" are package faults and have no meaning in a resource build.
std::vector<FailedLoadCase> FailedLoadCases() {
  std::vector<FailedLoadCase> cases;
  for (int type = 0; type <= 7; ++type)
    for (bool bundle : {false, true}) {
      cases.push_back({static_cast<LoadType>(type), bundle, "nowhere"});
      if (bundle) {
        cases.push_back({static_cast<LoadType>(type), bundle, "broken"});
        cases.push_back({static_cast<LoadType>(type), bundle, "hollow"});
      }
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, FailedLoad, ::testing::ValuesIn(FailedLoadCases()),
                         [](const ::testing::TestParamInfo<FailedLoadCase>& param) {
                           return "Style" + std::to_string(static_cast<int>(param.param.type)) +
                                  (param.param.bundle ? "Bundle" : "Resource") + param.param.scene;
                         });

// Two failures in a row: first "nowhere", then the title that should have replaced it. With
// nothing left to fall back on, the game quits with code 1.
TEST_F(LevelTest, WithoutATitleTheGameEndsWithAnError) {
  UseBundles();  // and no package of the title
  ASSERT_TRUE(Mgr::Level()->Load("nowhere", 0, LoadType::StreamAsync));
  for (int i = 0; i < 120 && !engine->quitRequested(); ++i) Frame();
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(engine->exitCode(), 1);
  EXPECT_TRUE(Logged("error: The title scene cannot be loaded; the game cannot go on."));
}

TEST_F(LevelTest, AnUnknownLoadStyleIsRefused) {
  MgrLevel* level = Mgr::Level();
  int before = 0;
  level->Event_BeforeLoad.Subscribe([&](const std::string&) { ++before; });
  // 8 is one past the last style and -1 one below the first, so both ends of the range are
  // covered.
  EXPECT_FALSE(level->Load("title", 0, static_cast<LoadType>(8)));
  EXPECT_FALSE(level->Load("title", 0, static_cast<LoadType>(-1)));
  EXPECT_EQ(before, 0) << "nothing is announced";
  EXPECT_FALSE(level->m_Loading);
  EXPECT_TRUE(Logged("Load of \"title\" refused: unknown load style 8"));
  EXPECT_TRUE(level->Load("title", 0, LoadType::Default)) << "the loader is not locked";
  Run(5);
  EXPECT_EQ(Active(), "title");
}

// The stored entry has nothing to do with the scene being loaded, which shows that the cache is
// emptied as a whole.
TEST_F(LevelTest, TheDownloadCacheIsEmptiedAfterEverySceneLoad) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ASSERT_TRUE(game::DownloadCache().Store("Wheels", 0, bytes));
  ASSERT_TRUE(Mgr::Level()->Load("title", 0, LoadType::FadeAsync));
  // Ten frames, about 0.17 s, are too few for this change to have finished.
  Run(10);
  EXPECT_TRUE(game::DownloadCache().Find("Wheels", 0)) << "kept until a scene has loaded";
  Record(1.0);
  EXPECT_EQ(Active(), "title");
  EXPECT_FALSE(game::DownloadCache().Find("Wheels", 0));
}

}  // namespace
