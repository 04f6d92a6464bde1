// The two rating prompts over many visits, with their counters in the preference store.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_prefab.h"
#include "game/core/services.h"
#include "game/menus/num_lock_view.h"
#include "game/promo/center_rate.h"
#include "game/promo/rate.h"
#include "tests/game/promo/promo_fixture.h"

namespace {

// Plays the two rating prompts against a running app and checks when they show, what an answer
// does to their stored counter and which page gets opened. SetUp starts the app and gives each
// channel its own address, so the open-url log entry tells which one was used. A visit helper
// builds the prompt's objects by hand and runs a frame; Leave destroys them, as leaving the scene
// would. The counters outlive the prompts, so each visit goes on from the last one unless a test
// writes a starting value first, which is the value one visit before the one wanted.
class RateTest : public test::PromoFixture {
 protected:
  void SetUp() override {
    app = StartApp();
    app->rateUrlGoogleFree_ = "market://details?id=toycar.studio";
    app->rateUrlGooglePaid_ = "market://details?id=toycar.studio.full";
    app->rateUrlAmazonFree_ = "amzn://apps/android?p=toycar.studio";
    app->rateUrlAmazonPaid_ = "amzn://apps/android?p=toycar.studio.full";
    app->rateUrlHuaWeiFree_ = "market://details?id=toycar.studio.hw";
    app->rateUrlHuaWeiPaid_ = "market://details?id=toycar.studio.hw.full";
    app->rateUrlApplePay_ = "itms-apps://apps.example.com/app/id7?action=write-review";
  }

  // One visit of the character prompt's scene: the dino in both languages and its button.
  game::Rate* VisitRate() {
    engine::GameObject* holder = engine::UI::AddChild(uiRoot->gameObject(), "Rate");
    auto* rate = holder->AddComponent<game::Rate>();
    // Both dinos get their own skeleton, since the prompt shows only one of them and must find its
    // animation there.
    for (auto* field : {&rate->chinese_, &rate->english_}) {
      engine::GameObject* dino = engine::UI::AddChild(holder, "Dino");
      auto* skeleton = dino->AddComponent<engine::SkeletonAnimation>();
      skeleton->folder = "Animations/RateDino/";
      *field = dino;
    }
    engine::GameObject* ok = engine::UI::AddChild(holder, "OK");
    // Hidden from the start, so RateShown is true only if the prompt itself switched the button
    // on.
    ok->SetActive(false);
    rate->OK = ok;
    Frames(1);
    return rate;
  }
  bool RateShown(game::Rate* rate) { return rate->OK->activeSelf(); }

  game::CenterRate* VisitCenterRate() {
    engine::GameObject* holder = engine::UI::AddChild(uiRoot->gameObject(), "Center Rate");
    auto* rate = holder->AddComponent<game::CenterRate>();
    rate->all_ = engine::UI::AddChild(holder, "All");
    rate->ok_ = engine::UI::AddChild(rate->all_.Get(), "OK");
    rate->late_ = engine::UI::AddChild(rate->all_.Get(), "Later");
    // The order matters: index 0 is the Google badge, 1 Amazon and 2 HuaWei, as the badge test
    // expects.
    for (int i = 0; i < 3; ++i) rate->platforms_.push_back(engine::UI::AddChild(rate->all_.Get(), "Badge"));
    for (auto* list : {&rate->chinese_, &rate->chineseTr_, &rate->english_}) {
      engine::GameObject* text = engine::UI::AddChild(rate->all_.Get(), "Text");
      // All three texts begin hidden, so an active one was chosen by the prompt.
      text->SetActive(false);
      list->push_back(text);
    }
    Frames(1);
    return rate;
  }
  // Accepts null, so a loop may call it before its first visit. The destruction is immediate, and
  // the next visit never meets the old prompt.
  void Leave(engine::Behaviour* prompt) {
    if (prompt) engine::DestroyImmediate(prompt->gameObject());
  }
  // No UIButton is put on these objects by the visit helpers, so one found here was added by the
  // prompt. Without one the tap is silently lost.
  void Click(engine::GameObject* button) {
    if (auto* b = button->GetComponent<engine::UIButton>()) b->OnClick();
  }
  int64_t Counter(const char* key) { return game::PreferenceStore().GetInt(key); }

  game::App* app = nullptr;
};

TEST_F(RateTest, TheCharacterShowsFromTheThirdVisitAndAnAnswerHidesItForFive) {
  // Visits 1 to 4 before the answer, then 5 hidden visits, shown on the 6th after it.
  const bool before[] = {false, false, true, true};
  for (bool shown : before) {
    game::Rate* rate = VisitRate();
    EXPECT_EQ(RateShown(rate), shown) << "visit with counter " << Counter(game::Rate::kKey);
    // The counter already includes this visit: 1, 2 and 3 are left again, while the visit that
    // makes it 4 stays open for the answer below.
    if (Counter(game::Rate::kKey) < 4) Leave(rate);
  }
  // Answer on the 4th visit: the gate, then the rating page.
  game::Rate* rate = All<game::Rate>()[0];
  rate->OnRateClick();
  PassGate();
  EXPECT_TRUE(All<game::Rate>().empty());
  // From -3 the next visits count -2, -1, 0, 1, 2 and stay hidden; the sixth reaches 3 and shows.
  EXPECT_EQ(Counter(game::Rate::kKey), -3);
  EXPECT_EQ(CountLogged("open-url market://details?id=toycar.studio"), 1);

  const bool after[] = {false, false, false, false, false, true};
  for (bool shown : after) {
    game::Rate* next = VisitRate();
    EXPECT_EQ(RateShown(next), shown) << "visit with counter " << Counter(game::Rate::kKey);
    Leave(next);
  }
}

TEST_F(RateTest, TheCountersSurviveARestart) {
  // Two visits bring the counter to 2. The one after the restart shows only if that 2 was kept,
  // since a lost counter would give 1.
  Leave(VisitRate());
  Leave(VisitRate());
  Restart();
  StartApp();
  EXPECT_TRUE(RateShown(VisitRate()));
}

TEST_F(RateTest, AFailedOrClosedGateLeavesTheCharacterAsItWas) {
  double now = 0;
  // The gate reads its time from this variable, so the test can jump ahead without running frames.
  game::Mgr::Prefab()->gateClock = [&now] { return now; };
  game::PreferenceStore().SetInt(game::Rate::kKey, 2);
  // A weak reference, because the test must notice whether the prompt was destroyed without
  // touching a dead object.
  engine::WeakRef<game::Rate> rate = VisitRate();
  ASSERT_TRUE(RateShown(rate.Get()));
  rate->OnRateClick();
  game::NumLockView* gate = All<game::NumLockView>()[0];
  Frames(1);
  // Adding 2 modulo 3 picks an answer that is never the true one: 0 gives 2, 1 gives 0, 2 gives 1.
  gate->OnAnsPress(gate->anses_[static_cast<size_t>((gate->m_TrueAnsID + 2) % 3)].Get(), true);
  Run(1);
  EXPECT_TRUE(All<game::NumLockView>().empty());
  ASSERT_TRUE(rate);
  EXPECT_TRUE(RateShown(rate.Get()));
  // Still the 3 that the visit itself made from 2. A failed gate is no answer, so nothing is
  // subtracted.
  EXPECT_EQ(Counter(game::Rate::kKey), 3);
  EXPECT_FALSE(Logged("open-url"));

  // It can be tapped again: at once it only shakes, once the gate has opened again it asks.
  rate->OnRateClick();
  EXPECT_TRUE(All<game::NumLockView>().empty());
  now += 15;
  rate->OnRateClick();
  EXPECT_EQ(All<game::NumLockView>().size(), 1u);
}

TEST_F(RateTest, TheCharacterSpeaksTheDevicesLanguageAndPlaysItsAnimations) {
  // This prompt has only two dinos, so zh-TW gets the English one, unlike the dialog, which has a
  // text of its own for it.
  const std::pair<const char*, bool> cases[] = {{"zh-CN", true}, {"zh", true}, {"zh-TW", false}, {"en", false}};
  for (auto [tag, chinese] : cases) {
    engine::Application::SetLanguageOverride(tag);
    // Well past the threshold of 3, and written again for each language so that every pass starts
    // alike.
    game::PreferenceStore().SetInt(game::Rate::kKey, 5);
    game::Rate* rate = VisitRate();
    EXPECT_EQ(rate->chinese_->activeSelf(), chinese) << tag;
    EXPECT_EQ(rate->english_->activeSelf(), !chinese) << tag;
    ASSERT_TRUE(rate->m_SkeletonAni) << tag;
    EXPECT_EQ(rate->m_SkeletonAni->CurrentAnimation(0), "chuxian");
    EXPECT_EQ(rate->m_SkeletonAni->QueuedCount(0), 1);  // holding the sign comes next
    // Every 2 to 5 s one of the three fidgets plays, then it holds the sign again.
    std::set<std::string> seen;
    // The name is sampled on every frame, so that a short fidget between two holds isn't missed.
    for (int frame = 0; frame < 60 * 30; ++frame) {
      Frames(1);
      seen.insert(rate->m_SkeletonAni->CurrentAnimation(0));
    }
    EXPECT_TRUE(seen.count("xipaizi")) << tag;
    // Entrance, hold and one fidget already make three names. Asking for all the fidgets would tie
    // the test to which ones happen to be picked.
    EXPECT_GE(seen.size(), 3u) << tag;
    for (const std::string& name : seen)
      EXPECT_TRUE(name == "chuxian" || name == "xipaizi" || name == "xipaizizayan" || name == "yaotouhuangnao" ||
                  name == "yaotouhuangnaozayan")
          << name;
    Leave(rate);
  }
}

TEST_F(RateTest, TheDialogShowsFromTheFourthVisitAndLaterHidesItForTen) {
  const bool before[] = {false, false, false, true};
  game::CenterRate* rate = nullptr;
  for (bool shown : before) {
    // Leaving at the top of the loop keeps the fourth dialog open for the tap that follows.
    Leave(rate);
    rate = VisitCenterRate();
    EXPECT_EQ(rate->all_->activeSelf(), shown) << "counter " << Counter(game::CenterRate::kKey);
  }
  Run(1.1);
  Click(rate->late_.Get());
  Frames(1);
  EXPECT_TRUE(All<game::CenterRate>().empty());
  EXPECT_EQ(Counter(game::CenterRate::kKey), -7);
  // Starting from -7, visit 10 only reaches 3 and stays hidden; visit 11 reaches 4, the dialog's
  // threshold.
  for (int visit = 1; visit <= 11; ++visit) {
    game::CenterRate* next = VisitCenterRate();
    EXPECT_EQ(next->all_->activeSelf(), visit == 11) << "visit " << visit << " after the answer";
    Leave(next);
  }
}

TEST_F(RateTest, TheDialogsButtonsAreDeadForItsFirstSecond) {
  game::PreferenceStore().SetInt(game::CenterRate::kKey, 3);
  engine::WeakRef<game::CenterRate> rate = VisitCenterRate();
  ASSERT_TRUE(rate->all_->activeSelf());
  Run(0.9);
  Click(rate->ok_.Get());
  Click(rate->late_.Get());
  Frames(1);
  // Had the early tap on Later counted, the dialog would be gone by now.
  ASSERT_TRUE(rate);
  EXPECT_FALSE(Logged("open-url"));
  // Together with the 0.9 s before, this passes the one second mark, and the same button now
  // works.
  Run(0.2);
  Click(rate->ok_.Get());
  PassGate();
  EXPECT_FALSE(rate);
  EXPECT_EQ(CountLogged("open-url market://details?id=toycar.studio"), 1);
  EXPECT_EQ(Counter(game::CenterRate::kKey), -7);
}

TEST_F(RateTest, TheDialogRatesOnTheChannelsPageAndShowsItsBadge) {
  struct Case {
    game::ExportType channel;
    const char* page;
    int badge;
  };
  const Case cases[] = {{game::ExportType::GooglePaid, "market://details?id=toycar.studio.full", 0},
                        {game::ExportType::AmazonPaid, "amzn://apps/android?p=toycar.studio", 1},
                        {game::ExportType::HuaWeiPaid, "market://details?id=toycar.studio.hw", 2}};
  for (const Case& c : cases) {
    app->exportType_ = c.channel;
    // Needed on every pass, because the answer in the previous one left the counter at -7.
    game::PreferenceStore().SetInt(game::CenterRate::kKey, 3);
    log.clear();
    game::CenterRate* rate = VisitCenterRate();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rate->platforms_[static_cast<size_t>(i)]->activeSelf(), i == c.badge);
    Run(1.1);
    Click(rate->ok_.Get());
    PassGate();
    EXPECT_EQ(CountLogged(std::string("open-url ") + c.page), 1) << c.page;
    // The bare prefix matches every opened page, so this rules out a second page beside the
    // expected one.
    EXPECT_EQ(CountLogged("open-url"), 1);
  }
}

TEST_F(RateTest, TheAppleBuildsRatingButtonDoesNothingWhileLaterStillWorks) {
  app->exportType_ = game::ExportType::ApplePay;
  game::PreferenceStore().SetInt(game::CenterRate::kKey, 3);
  engine::WeakRef<game::CenterRate> rate = VisitCenterRate();
  for (auto& badge : rate->platforms_) EXPECT_TRUE(badge->activeSelf());  // left as authored
  Run(1.1);
  Click(rate->ok_.Get());
  Frames(1);
  ASSERT_TRUE(rate);
  EXPECT_TRUE(All<game::NumLockView>().empty());
  EXPECT_FALSE(Logged("open-url"));
  // The visit raised 3 to 4 and the dead rating button left it there; only the tap on Later below
  // sets -7.
  EXPECT_EQ(Counter(game::CenterRate::kKey), 4);
  Click(rate->late_.Get());
  Frames(1);
  EXPECT_FALSE(rate);
  EXPECT_EQ(Counter(game::CenterRate::kKey), -7);
}

TEST_F(RateTest, TheDialogTextFollowsTheLanguage) {
  const std::tuple<const char*, int> cases[] = {{"zh-CN", 0}, {"zh-TW", 1}, {"en", 2}};
  for (auto [tag, shown] : cases) {
    engine::Application::SetLanguageOverride(tag);
    game::PreferenceStore().SetInt(game::CenterRate::kKey, 3);
    game::CenterRate* rate = VisitCenterRate();
    EXPECT_EQ(rate->chinese_[0]->activeSelf(), shown == 0) << tag;
    EXPECT_EQ(rate->chineseTr_[0]->activeSelf(), shown == 1) << tag;
    EXPECT_EQ(rate->english_[0]->activeSelf(), shown == 2) << tag;
    Leave(rate);
  }
}

}  // namespace
