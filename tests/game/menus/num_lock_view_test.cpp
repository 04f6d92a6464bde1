// The parental number gate on the shipped "Lock/NumLockView" template.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>

#include "engine/core/random.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_prefab.h"
#include "game/menus/num_lock_view.h"
#include "tests/game/promo/promo_fixture.h"

namespace {

class NumLockViewTest : public test::PromoFixture {
 protected:
  void SetUp() override { StartApp(); }

  // A gate whose action counts its runs; its first frame has passed.
  game::NumLockView* Open(bool withAction = true) {
    engine::GameObject* view = game::Mgr::Prefab()->CreateNumLockView(
        withAction ? std::function<void()>([this] { ++passed; }) : std::function<void()>());
    EXPECT_TRUE(view);
    if (!view) return nullptr;
    gate = view->GetComponent<game::NumLockView>();
    Frames(1);
    return gate.Get();
  }
  engine::GameObject* Answer(bool right) {
    game::NumLockView* v = gate.Get();
    const size_t index = right ? static_cast<size_t>(v->m_TrueAnsID) : static_cast<size_t>((v->m_TrueAnsID + 1) % 3);
    return v->anses_[index].Get();
  }
  bool Showing() const { return static_cast<bool>(gate); }
  int CountSounds(const std::string& clip) {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject* o) { n += o->IsAlive() && o->name() == "Audio:" + clip; });
    return n;
  }

  int passed = 0;
  engine::WeakRef<game::NumLockView> gate;
};

TEST_F(NumLockViewTest, QuestionsHaveThreeDifferentAnswersWithTheRightOneAnywhere) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  std::set<int> rightPlaces;
  bool sawTwentyPlusTen = false;
  for (uint64_t seed = 0; seed < 3000; ++seed) {
    engine::Random::Seed(seed);
    view->InitData();
    const int a = view->m_A, b = view->m_B, right = a + b;
    ASSERT_GE(a, 10);
    ASSERT_LE(a, 20);
    ASSERT_GE(b, 1);
    ASSERT_LE(b, 10);
    const auto& answers = view->m_Answers;
    ASSERT_EQ(answers[static_cast<size_t>(view->m_TrueAnsID)], right);
    ASSERT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 3u) << a << " + " << b;
    for (int answer : answers) ASSERT_LE(std::abs(answer - right), 5);
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(view->ansNums_[i]->text, std::to_string(answers[i]));
    ASSERT_EQ(view->addNum1_->text, std::to_string(a));
    ASSERT_EQ(view->addNum2_->text, std::to_string(b));
    rightPlaces.insert(view->m_TrueAnsID);
    if (a == 20 && b == 10) {
      sawTwentyPlusTen = true;
      for (int answer : answers) EXPECT_TRUE(answer == 30 || (answer >= 25 && answer <= 35 && answer != 30));
    }
  }
  EXPECT_EQ(rightPlaces, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(sawTwentyPlusTen);
}

TEST_F(NumLockViewTest, TwoRightAnswersInARowRunTheActionOnceAsTheSecondLandsThenClose) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->stars_[0]->activeSelf());
  // The first right answer lights a star and asks a new question on the same buttons.
  engine::GameObject* first = Answer(true);
  view->OnAnsPress(first, true);
  view->OnAnsPress(first, false);
  EXPECT_FALSE(view->m_Decided);
  EXPECT_EQ(view->m_Round, 1);
  EXPECT_TRUE(view->stars_[0]->activeSelf());
  EXPECT_FALSE(view->stars_[1]->activeSelf());
  EXPECT_EQ(view->m_Answers[static_cast<size_t>(view->m_TrueAnsID)], view->m_A + view->m_B);
  Run(1);
  EXPECT_EQ(passed, 0);
  ASSERT_TRUE(Showing());

  engine::GameObject* right = Answer(true);
  const engine::Vec3 slot = view->quePos_->transform().localPosition();
  view->OnAnsPress(right, true);
  EXPECT_FALSE(view->m_Decided);  // a press of the right answer decides nothing yet
  view->OnAnsPress(right, false);
  view->OnAnsPress(right, false);  // a second release is ignored
  EXPECT_EQ(view->m_Outcome, game::NumLockView::Outcome::Passed);
  Run(0.45);
  EXPECT_EQ(passed, 0);
  Run(0.1);
  EXPECT_EQ(passed, 1);
  EXPECT_NEAR(right->transform().localPosition().x, slot.x, 1e-3);
  EXPECT_NEAR(right->transform().localPosition().y, slot.y, 1e-3);
  Run(0.1);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(passed, 1);
}

TEST_F(NumLockViewTest, AWrongSecondAnswerClosesTheGateAndShutsItFor15Seconds) {
  double now = 100;
  game::MgrPrefab* prefabs = game::Mgr::Prefab();
  prefabs->gateClock = [&now] { return now; };
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  view->OnAnsPress(Answer(true), true);
  view->OnAnsPress(Answer(true), false);
  view->OnAnsPress(Answer(false), true);
  EXPECT_EQ(view->m_Outcome, game::NumLockView::Outcome::Failed);
  EXPECT_TRUE(prefabs->GateShut());
  Run(1);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(passed, 0);

  // Shut: the button that asks shakes and a soft sound plays; no gate opens.
  engine::GameObject* opener = engine::UI::AddChild(uiRoot->gameObject(), "Opener");
  const engine::Vec3 rest = opener->transform().localScale();
  now += game::GateLock::kLockSeconds - 0.5;
  EXPECT_EQ(prefabs->CreateNumLockView([this] { ++passed; }, opener), nullptr);
  EXPECT_TRUE(Logged("The number gate stays shut"));
  Frames(3);
  EXPECT_NE(opener->transform().localScale().x, rest.x);  // its shake is a scale pulse
  EXPECT_EQ(CountSounds("gate_shut"), 1);

  now += 0.5;
  EXPECT_FALSE(prefabs->GateShut());
  view = Open();
  ASSERT_TRUE(view);
  // The close button is no wrong answer: the gate opens again at once.
  engine::UIEventListener::Get(view->close_.Get())->onPress.Raise(view->close_.Get(), true);
  EXPECT_FALSE(prefabs->GateShut());
  EXPECT_TRUE(Open());
}

// A child tapping answers at random: each try passes one time in nine, and after every
// wrong answer the next gate opens no sooner than 15 s later, so no more than four tries fit
// in any minute of tapping.
TEST_F(NumLockViewTest, RandomAnswersPassAboutOneTryInNineAndNoFasterThanTheLockAllows) {
  double now = 0;
  game::MgrPrefab* prefabs = game::Mgr::Prefab();
  prefabs->gateClock = [&now] { return now; };
  engine::Random::Seed(11);
  std::mt19937 child(5);  // the child's taps, apart from the game's own draws
  int tries = 0, passes = 0, answers = 0;
  std::vector<double> failedAt, openedAt;
  // One view stands for every gate the child opens: each opening is a fresh question, as a
  // new view has (making thousands of views would only make the test slow).
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  while (answers < 10000) {
    if (prefabs->GateShut()) {
      now += 1;  // the child taps the button again a second later
      continue;
    }
    openedAt.push_back(now);
    ++tries;
    view->m_Decided = false;
    view->m_Round = 0;
    view->m_Outcome = game::NumLockView::Outcome::Open;
    view->InitData();
    while (view->m_Outcome == game::NumLockView::Outcome::Open) {
      engine::GameObject* button = view->anses_[child() % 3].Get();
      view->OnAnsPress(button, true);
      view->OnAnsPress(button, false);
      ++answers;
    }
    if (view->m_Outcome == game::NumLockView::Outcome::Passed) ++passes;
    else failedAt.push_back(now);
    now += 2;  // the taps themselves take a moment
  }
  // 1/9 of the tries, with a margin of about four standard deviations.
  const double rate = double(passes) / tries;
  EXPECT_NEAR(rate, 1.0 / 9, 4 * std::sqrt((1.0 / 9) * (8.0 / 9) / tries)) << passes << " of " << tries;
  for (double failed : failedAt) {
    auto next = std::upper_bound(openedAt.begin(), openedAt.end(), failed);
    if (next != openedAt.end()) {
      ASSERT_GE(*next - failed, game::GateLock::kLockSeconds);
    }
  }
  // Over a run of failures, a minute holds at most four tries.
  int mostInAMinute = 0;
  for (size_t i = 0, j = 0; i < failedAt.size(); ++i) {
    while (failedAt[i] - failedAt[j] >= 60) ++j;
    mostInAMinute = std::max(mostInAMinute, static_cast<int>(i - j + 1));
  }
  EXPECT_LE(mostInAMinute, 4);
  RecordProperty("tries", tries);
  RecordProperty("passes", passes);
  RecordProperty("mostTriesInAMinute", mostInAMinute);
}

TEST_F(NumLockViewTest, TheRightAnswerIsInEachPlaceOneTimeInThree) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  engine::Random::Seed(7);
  constexpr int kQuestions = 9000;
  std::array<int, 3> right{};
  for (int i = 0; i < kQuestions; ++i) {
    view->InitData();
    ++right[static_cast<size_t>(view->m_TrueAnsID)];
  }
  // Chi-square with 2 degrees of freedom: 13.8 is the 0.1 % point.
  double chi = 0;
  for (int n : right) chi += (n - kQuestions / 3.0) * (n - kQuestions / 3.0) / (kQuestions / 3.0);
  EXPECT_LT(chi, 13.8) << right[0] << " " << right[1] << " " << right[2];
}

TEST_F(NumLockViewTest, AWrongAnswerShakesAndClosesWithoutTheAction) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  // Unlike the right answer, a wrong one decides on the press alone; no release follows.
  view->OnAnsPress(Answer(false), true);
  Frames(2);
  EXPECT_TRUE(view->m_Anim->IsInState("Shake"));
  // The right answer pressed and released while the view is still shaking does nothing.
  view->OnAnsPress(Answer(true), true);
  view->OnAnsPress(Answer(true), false);
  Run(0.5);
  EXPECT_TRUE(Showing());
  Run(0.2);
  EXPECT_FALSE(Showing());
  // Waits well past the closing, so an action that ran late would be counted too.
  Run(1);
  EXPECT_EQ(passed, 0);
}

TEST_F(NumLockViewTest, TheCloseButtonClosesAtOnceAndAGateWithoutActionStillCloses) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  engine::UIEventListener::Get(view->close_.Get())->onPress.Raise(view->close_.Get(), true);
  EXPECT_FALSE(Showing());
  Run(1);
  EXPECT_EQ(passed, 0);

  view = Open(/*withAction=*/false);
  ASSERT_TRUE(view);
  for (int round = 0; round < game::NumLockView::kRounds; ++round) {
    view->OnAnsPress(Answer(true), true);
    view->OnAnsPress(Answer(true), false);
  }
  EXPECT_EQ(view->m_Outcome, game::NumLockView::Outcome::Passed);
  Run(0.7);
  EXPECT_FALSE(Showing());
}

TEST_F(NumLockViewTest, TheGreetingIsChineseOnlyForChineseAndSimplifiedChinese) {
  const std::pair<const char*, bool> cases[] = {{"zh", true}, {"zh-CN", true}, {"zh-Hans", true},
                                                {"zh-TW", false}, {"zh-Hant", false}, {"en", false}, {"fr", false}};
  for (auto [tag, chinese] : cases) {
    engine::Application::SetLanguageOverride(tag);
    game::NumLockView* view = Open();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->hiCn_->activeSelf(), chinese) << tag;
    EXPECT_EQ(view->hiEn_->activeSelf(), !chinese) << tag;
    engine::DestroyImmediate(view->gameObject());
  }
}

TEST_F(NumLockViewTest, TheGateIsAChildOfTheUiRoot) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->gameObject()->transform().parent(), &uiRoot->gameObject()->transform());
  EXPECT_EQ(view->gameObject()->layer(), uiRoot->gameObject()->layer());
}

}  // namespace
