// The screens from start-up to the adventures: timings of the logo and title, the
// one-shot buttons, the back key with its confirm dialog, and the two-tap home button.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/input/input_system.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/menus/adventure_choice.h"
#include "game/menus/car_button.h"
#include "game/menus/confirm_view.h"
#include "game/menus/exp_button.h"
#include "game/menus/home.h"
#include "game/menus/menus_util.h"
#include "game/menus/ms_logo.h"
#include "game/menus/quit_app.h"
#include "game/menus/splash_screen.h"
#include "game/menus/title.h"
#include "tests/game/menus/menus_fixture.h"

namespace {

// Drives the screens' own components, built by hand on bare objects, through simulated frames and
// checks which sounds, transforms and scene loads result at given times. A load shows up in
// `loads` as soon as the managers accept it, while Active() follows some frames later, so tests
// run on before asking for the active scene. RunUntil counts scaled game time from a start the
// test has noted, and the inherited RunFor counts unscaled time. The back-key and home-button
// fixtures further down build on this one and add their own input helpers.
class SceneFlowTest : public test::MenusFixture {
 protected:
  // The managers have to exist before the first scene loads. LoadScene goes straight to the
  // SceneManager, and the tests rely on `loads` still being empty after it.
  SceneFlowTest() {
    StartApp();
    LoadScene("start");
    Frames(1);
  }
  // Runs until the scene time reaches `t` seconds after `start`.
  void RunUntil(double start, double t) {
    while (engine->time.time + 1e-6 < start + t) Frames(1);
  }
  // Calls the button's handler directly, with no pointer input or hit test, so a disabled collider
  // does not stop it. The object must already carry a UIButton.
  void Click(engine::GameObject* o) { o->GetComponent<engine::UIButton>()->OnClick(); }
  engine::GameObject* Obj(const char* name, bool active = true) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetActive(active);
    return o;
  }
};

TEST_F(SceneFlowTest, TheSplashPlaysItsJingleDropsTheLogoAndLoadsTheLogoScene) {
  engine::GameObject* logo = Obj("Brand");
  logo->transform().SetLocalPosition({0, 2, 0});
  auto* splash = Obj("Splash")->AddComponent<game::SplashScreen>();
  splash->BrandLogo = logo;
  // Taken before the splash has had a frame, so the times below count from its creation.
  const double t0 = engine->time.time;
  Frames(1);
  EXPECT_EQ(Sounds("quorvale_idea"), 1);
  // Samples sit a little past or before an expected event: by 0.75 s the second sound has begun
  // and the third has not.
  RunUntil(t0, 0.75);
  EXPECT_EQ(Sounds("quorvale_aha"), 1);
  EXPECT_EQ(Sounds("quorvale_new_brand"), 0);
  RunUntil(t0, 3.35);
  EXPECT_EQ(Sounds("quorvale_end"), 1);
  EXPECT_TRUE(loads.empty());
  RunUntil(t0, 4.15);
  // The logo started at y = 2, so it has dropped 15 units by the time the load is accepted.
  EXPECT_NEAR(logo->transform().localPosition().y, -13, 1e-3);
  EXPECT_EQ(loads, std::vector<std::string>{"logo"});
  RunFor(1);
  EXPECT_EQ(Active(), "logo");
}

TEST_F(SceneFlowTest, TheLogoIgnoresEarlyTapsAndGoesOnOnceByTapOrAfterFiveSeconds) {
  struct Case {
    const char* what;
    double tapAt;  // < 0: no tap
    double loadAt;
  } cases[] = {{"early tap", 0.3, 5.0}, {"tap after half a second", 0.7, 0.7}, {"no tap", -1, 5.0}};
  for (const Case& c : cases) {
    loads.clear();
    LoadScene("logo");
    Frames(2);
    RunFor(0.35);  // the loader takes requests again
    auto* logo = Obj("Logo")->AddComponent<game::MS_Logo>();
    auto* collider = logo->gameObject()->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    // One frame has already run since the logo was made, so the start is set a sixtieth of a
    // second back to count that frame in its age.
    const double t0 = engine->time.time - 1.0 / 60;
    double loadedAt = -1;
    bool tapped = false, colliderOff = false;
    while (engine->time.time < t0 + 6) {
      if (!tapped && c.tapAt >= 0 && engine->time.time >= t0 + c.tapAt) {
        logo->OnClick();
        tapped = true;
        // Read straight after the tap, because only an accepted tap turns the collider off: the
        // one at 0.7 s does, the one at 0.3 s leaves it on and the load still comes at 5 s.
        colliderOff = !collider->enabled();
      }
      if (loadedAt < 0 && !loads.empty()) loadedAt = engine->time.time - t0;
      if (engine->activeScene().name() != "logo") break;
      Frames(1);
    }
    EXPECT_EQ(loads, std::vector<std::string>{"title"}) << c.what;
    EXPECT_NEAR(loadedAt, c.loadAt, 0.05) << c.what;
    EXPECT_EQ(colliderOff, c.tapAt >= 0.5) << c.what;
    // Longer than the logo's own five seconds, so a timer left running after an accepted tap would
    // show up as a second load.
    RunFor(7);
    EXPECT_EQ(loads.size(), 1u) << c.what;
    EXPECT_EQ(Active(), "title") << c.what;
  }
}

TEST_F(SceneFlowTest, TheTitlePlayButtonWakesAfterThreeSecondsAndWorksOnce) {
  engine::GameObject* play = Obj("Play");
  // A looping pulse on the button, there so that the end of the test can check that the accepted
  // click removed it.
  auto* pulse = play->AddComponent<engine::TweenScale>();
  pulse->style = engine::UITweener::Style::PingPong;
  auto* title = Obj("Title")->AddComponent<game::Title>();
  title->play_ = play;
  const double t0 = engine->time.time;
  Frames(1);
  play->AddComponent<engine::UIButton>();
  RunUntil(t0, 2.9);
  Click(play);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(Sounds("index_truck_press"), 0);
  EXPECT_EQ(game::Mgr::Audio()->IsPlaying("index_loop5_kids-having-a-good-time"), true);
  // Of three clicks, the one at 2.9 s comes too early and the last is a repeat, so just one load
  // and one press sound may result.
  RunUntil(t0, 3.1);
  Click(play);
  Click(play);
  EXPECT_EQ(loads, std::vector<std::string>{"newcar"});
  EXPECT_EQ(Sounds("index_truck_press"), 1);
  EXPECT_EQ(play->GetComponent<engine::TweenScale>(), nullptr);
}

TEST_F(SceneFlowTest, TheTitleShowsChineseOnlyForChineseAndSimplifiedChinese) {
  struct Case {
    const char* tag;
    bool chinese;
  } cases[] = {{"zh", true}, {"zh-CN", true}, {"zh-Hans", true}, {"zh-TW", false}, {"zh-Hant-HK", false}, {"en-US", false}};
  for (const Case& c : cases) {
    engine::Application::SetLanguageOverride(c.tag);
    // Only the English title starts active. A Chinese tag must therefore switch it off and the
    // others on, while any other tag must leave all four as they are.
    engine::GameObject *en = Obj("EN"), *cn = Obj("CN", false), *cn2 = Obj("CN2", false), *shadow = Obj("Shadow", false);
    auto* title = Obj("Title")->AddComponent<game::Title>();
    title->title_EN_ = en;
    title->title_CN_ = cn;
    title->title_CN2_ = cn2;
    title->shadow_ = shadow;
    const double t0 = engine->time.time;
    Frames(1);
    EXPECT_EQ(cn->activeSelf(), c.chinese) << c.tag;
    EXPECT_EQ(en->activeSelf(), !c.chinese) << c.tag;
    // The Chinese parts arrive in steps: the second title is on by 1.1 s with the shadow still
    // off, and the shadow is on by 1.6 s.
    RunUntil(t0, 1.1);
    EXPECT_EQ(cn2->activeSelf(), c.chinese) << c.tag;
    EXPECT_FALSE(shadow->activeSelf()) << c.tag;
    RunUntil(t0, 1.6);
    EXPECT_EQ(shadow->activeSelf(), c.chinese) << c.tag;
    // Removed at once, so that no title of this round is still running when the next language is
    // set.
    for (auto* o : {en, cn, cn2, shadow, title->gameObject()}) engine::DestroyImmediate(o);
  }
}

TEST_F(SceneFlowTest, TheTitlePagesLeapfrogAheadOfTheCar) {
  engine::GameObject *car = Obj("Car"), *page1 = Obj("Page1"), *page2 = Obj("Page2");
  page1->transform().SetPosition({0, 0, 0});
  // The pages lie 109 apart. With the car at 150 nothing moves; at 161 the rear page jumps two
  // widths, from 0 to 218, and so lands one width ahead of the page at 109.
  page2->transform().SetPosition({109, 0, 0});
  auto* title = Obj("Title")->AddComponent<game::Title>();
  title->car_ = car;
  title->page1_ = page1;
  title->page2_ = page2;
  car->transform().SetPosition({150, 0, 0});
  RunFor(0.1);
  EXPECT_FLOAT_EQ(page1->transform().position().x, 0);
  car->transform().SetPosition({161, 0, 0});
  RunFor(0.1);
  EXPECT_FLOAT_EQ(page1->transform().position().x, 218);
  EXPECT_FLOAT_EQ(page2->transform().position().x, 109);
}

TEST_F(SceneFlowTest, ACarBodyButtonStartsANewCarOfItsBodyOnce) {
  auto* button = Obj("Body2")->AddComponent<game::CarButton>();
  button->id_ = 2;
  button->audioName_ = "car_select";
  auto* collider = button->gameObject()->AddComponent<engine::BoxCollider2D>();
  // Kept for comparison: the first click must put a different car in its place, and the second
  // must leave that new car alone.
  game::CarRef before = game::Mgr::Data()->car_;
  Frames(1);
  button->OnClick();
  game::CarRef chosen = game::Mgr::Data()->car_;
  button->OnClick();
  EXPECT_NE(chosen, before);
  EXPECT_EQ(chosen->id_, 2);
  EXPECT_EQ(chosen->topLightID_, -1);
  EXPECT_TRUE(chosen->bodyName_.empty());
  EXPECT_EQ(game::Mgr::Data()->car_, chosen);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(loads, std::vector<std::string>{"builder"});
  EXPECT_EQ(Sounds("car_select"), 1);
}

TEST_F(SceneFlowTest, OnlyTheFirstAdventureButtonTappedLeads) {
  // Both buttons depend on this one object's canChoose_, which is how a tap on the first also
  // blocks the second.
  auto* scene = Obj("SE")->AddComponent<game::AdventureChoice>();
  engine::GameObject* row = Obj("Row");
  game::ExpButton* buttons[2];
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* b = engine::GameObject::Create(i == 0 ? "Exp1" : "Exp2", row);
    b->AddComponent<engine::SpriteRenderer>()->sortingOrder = 3;
    b->AddComponent<engine::BoxCollider2D>();
    engine::GameObject* child = engine::GameObject::Create("Picture", b);
    child->AddComponent<engine::SpriteRenderer>()->sortingOrder = 4;
    child->AddComponent<engine::BoxCollider2D>();
    buttons[i] = b->AddComponent<game::ExpButton>();
    buttons[i]->expName_ = i == 0 ? "exp1" : "exp2";
  }
  Frames(1);
  EXPECT_NEAR(game::Mgr::Audio()->GetAudio("90_loop4_kids-having-a-good-time_0014")->volume, 0.2f, 1e-6);
  buttons[0]->OnClick();
  buttons[1]->OnClick();
  buttons[0]->OnClick();
  EXPECT_FALSE(scene->canChoose_);
  EXPECT_EQ(loads, std::vector<std::string>{"exp1"});
  EXPECT_EQ(Sounds("touch_blinking"), 1);
  // The chosen button and its picture both rise by 50, from 3 to 53 and from 4 to 54, so the
  // picture stays in front of its button while both pass the other button, still at 3.
  EXPECT_EQ(buttons[0]->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 53);
  EXPECT_EQ(buttons[0]->m_Sprites.size(), 2u);
  EXPECT_EQ(buttons[0]->gameObject()->children().front()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 54);
  EXPECT_EQ(buttons[1]->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 3);
  for (auto* c : buttons[0]->gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(c->enabled());
  RunFor(3);
  EXPECT_EQ(Active(), "exp1");
}

// Feeds the Escape key to a QuitApp and looks at what follows for each of its back types: a
// dialog, a load or a quit request.
class BackKeyTest : public SceneFlowTest {
 protected:
  game::QuitApp* Watcher(game::QuitApp::BackType type) {
    auto* q = Obj("Back")->AddComponent<game::QuitApp>();
    q->backType_ = type;
    return q;
  }
  // The key is injected again before each frame to stay down, then released for one more frame, so
  // HoldBack(10) runs eleven frames.
  void HoldBack(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::InputSystem::Get().InjectKey(engine::KeyCode::Escape, true);
      Frames(1);
    }
    engine::InputSystem::Get().InjectKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
  // Searches all objects, not just one parent, so a second dialog opened anywhere would count. It
  // does not ask IsAlive, so a test that has just closed a dialog runs a frame before counting.
  int Dialogs() {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject* o) { n += o->GetComponent<game::ConfirmView>() != nullptr; });
    return n;
  }
};

TEST_F(BackKeyTest, HoldingBackInAnAdventureOpensOneDialogThatPausesUntilClosed) {
  Watcher(game::QuitApp::BackType::EXP);
  HoldBack(10);
  EXPECT_EQ(Dialogs(), 1);
  EXPECT_EQ(engine->time.timeScale, 0);
  const double paused = engine->time.time;
  // RunFor is needed here because unscaled time goes on during the pause. RunUntil waits for
  // scaled time and would never return at a time scale of 0.
  RunFor(0.5);
  EXPECT_EQ(engine->time.time, paused);
  auto* view = game::FindFirstOfType<game::ConfirmView>();
  EXPECT_EQ(view->gameObject()->parent(), engine::UIRoot::main()->gameObject());
  Click(view->closeButton.Get());
  EXPECT_EQ(engine->time.timeScale, 1);
  EXPECT_EQ(Sounds("button_press"), 1);
  Frames(1);
  EXPECT_EQ(Dialogs(), 0);
  EXPECT_TRUE(loads.empty());
  RunFor(0.5);
  EXPECT_GT(engine->time.time, paused + 0.4);
}

TEST_F(BackKeyTest, TheDialogsLeaveButtonGoesToTheTitle) {
  Watcher(game::QuitApp::BackType::EXP);
  HoldBack(1);
  auto* view = game::FindFirstOfType<game::ConfirmView>();
  ASSERT_NE(view, nullptr);
  Click(view->trueButton.Get());
  // The click itself must end the pause, before the scene changes, or the title would start with
  // its time standing still.
  EXPECT_EQ(engine->time.timeScale, 1);
  EXPECT_EQ(loads, std::vector<std::string>{"title"});
  RunFor(2);
  EXPECT_EQ(Active(), "title");
  EXPECT_EQ(Dialogs(), 0);
}

TEST_F(BackKeyTest, TheDialogTextFollowsTheLanguage) {
  struct Case {
    const char* tag;
    bool chinese;
  } cases[] = {{"zh-CN", true}, {"zh-TW", false}, {"fr", false}};
  for (const Case& c : cases) {
    engine::Application::SetLanguageOverride(c.tag);
    game::QuitApp* q = Watcher(game::QuitApp::BackType::EXP);
    HoldBack(1);
    auto* view = game::FindFirstOfType<game::ConfirmView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->chinese_->activeSelf(), c.chinese) << c.tag;
    EXPECT_EQ(view->english_->activeSelf(), !c.chinese) << c.tag;
    // Closing the dialog and destroying its watcher leaves the next round with one watcher, and
    // with a new dialog for FindFirstOfType to find.
    Click(view->closeButton.Get());
    engine::DestroyImmediate(q->gameObject());
    Frames(1);
  }
}

TEST_F(BackKeyTest, BackGoesToTheTitleOrQuitsAsTheSceneSays) {
  Watcher(game::QuitApp::BackType::Default);
  // Five held frames must still ask for the title only once.
  HoldBack(5);
  EXPECT_EQ(loads, std::vector<std::string>{"title"});
  EXPECT_FALSE(engine->quitRequested());
  RunFor(2);
  Watcher(game::QuitApp::BackType::Quit);
  HoldBack(1);
  EXPECT_TRUE(engine->quitRequested());
  // The single entry is the title load from before; quitting adds none.
  EXPECT_EQ(loads.size(), 1u);
}

class HomeTest : public SceneFlowTest {
 protected:
  HomeTest() {
    closed = Obj("Closed");
    open = Obj("Open");
    home = Obj("Home")->AddComponent<game::Home>();
    home->lockSprite_ = closed;
    home->unlockSprite_ = open;
    home->nextLevel_ = "newcar";
    Frames(1);
    // Taken after the button's first frame, so TapAt(0) taps at once on a button that has already
    // started.
    t0 = engine->time.time;
  }
  // Sends press, release and click in the order of a real tap. Times must rise from call to call:
  // for a moment already past, RunUntil returns at once and the tap lands now.
  void TapAt(double t) {
    RunUntil(t0, t);
    home->OnPress(true);
    home->OnPress(false);
    home->OnClick();
  }
  engine::GameObject *closed = nullptr, *open = nullptr;
  game::Home* home = nullptr;
  double t0 = 0;
};

TEST_F(HomeTest, OnlyTheClosedPictureShowsAtFirst) {
  // The two pictures are swapped by scale, not by activity, so a hidden one has scale 0.
  EXPECT_EQ(open->transform().localScale().x, 0);
  EXPECT_TRUE(home->IsLocked());
}

TEST_F(HomeTest, TwoQuickTapsCountAsOne) {
  TapAt(0);
  // Too soon after the first tap to confirm: the button stays unlocked, nothing loads and no
  // second sound plays.
  TapAt(0.3);
  EXPECT_FALSE(home->m_Lock);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(Sounds("button_press"), 1);
}

TEST_F(HomeTest, ASecondTapWithinTwoSecondsLeaves) {
  TapAt(0);
  // The scale is sampled twice: at 0.38 s it overshoots past 1.1, and by 0.9 s it has settled near
  // 1.
  RunUntil(t0, 0.38);
  EXPECT_GT(open->transform().localScale().x, 1.1f);  // the open picture shakes as it arrives
  RunUntil(t0, 0.9);
  EXPECT_NEAR(open->transform().localScale().x, 1, 0.02);
  EXPECT_NEAR(closed->transform().localScale().x, 0, 1e-4);
  TapAt(1.2);
  EXPECT_EQ(loads, std::vector<std::string>{"newcar"});
  EXPECT_EQ(Sounds("button_confirm"), 1);
  RunFor(2);
  EXPECT_EQ(Active(), "newcar");
}

TEST_F(HomeTest, LeftAloneForTwoSecondsItClosesAgain) {
  TapAt(0);
  // Just past the two seconds. The samples at 2.38 s and 2.9 s then mirror those after unlocking,
  // with the pictures' roles exchanged.
  RunUntil(t0, 2.05);
  EXPECT_TRUE(home->m_Lock);
  RunUntil(t0, 2.38);
  EXPECT_GT(closed->transform().localScale().x, 1.1f);  // with its shake
  RunUntil(t0, 2.9);
  EXPECT_NEAR(closed->transform().localScale().x, 1, 0.02);
  EXPECT_NEAR(open->transform().localScale().x, 0, 1e-4);
  // After closing again, a tap counts as a first one: it unlocks but does not leave.
  TapAt(3.0);
  EXPECT_FALSE(home->m_Lock);
  EXPECT_TRUE(loads.empty());
}

}  // namespace
