// The parental number gate on the shipped "Lock/NumLockView" template.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "engine/ui/ui_event_listener.h"
#include "game/core/mgr_prefab.h"
#include "game/menus/num_lock_view.h"
#include "tests/game/promo/promo_fixture.h"

namespace {

// Checks what the number gate asks, when it runs its action and when it goes away, by calling its
// press handler directly. SetUp starts the managers, then Open has the prefab manager build a gate
// and passes one frame, so the tests see a view that is already set up. The view is kept in the
// weak reference gate, through which Answer finds the object to press and Showing tells whether
// the view still exists. The action just adds one to passed, which shows both that it ran and how
// often.
class NumLockViewTest : public test::PromoFixture {
 protected:
  void SetUp() override { StartApp(); }

  // A gate whose action counts its runs; its first frame has passed.
  game::NumLockView* Open(bool withAction = true) {
    engine::GameObject* view = game::App::MgrPrefab()->CreateNumLockView(
        withAction ? std::function<void()>([this] { ++passed; }) : std::function<void()>());
    // ASSERT_TRUE needs a function that returns void, so the failure is recorded here and the null
    // result stops the test at the caller's own assertion.
    EXPECT_TRUE(view);
    if (!view) return nullptr;
    gate = view->GetComponent<game::NumLockView>();
    Frames(1);
    return gate.Get();
  }
  // Needs a live gate. The wrong answer is the place after the right one, wrapping round: with
  // m_TrueAnsID 2, (2 + 1) % 3 gives 0.
  engine::GameObject* Answer(bool right) {
    game::NumLockView* v = gate.Get();
    const size_t index = right ? static_cast<size_t>(v->m_TrueAnsID) : static_cast<size_t>((v->m_TrueAnsID + 1) % 3);
    return v->_Anses[index].Get();
  }
  bool Showing() const { return static_cast<bool>(gate); }

  int passed = 0;
  engine::WeakRef<game::NumLockView> gate;
};

TEST_F(NumLockViewTest, QuestionsHaveThreeDifferentAnswersWithTheRightOneAnywhere) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  std::set<int> rightPlaces;
  bool sawTwentyPlusTen = false;
  // The ranges below allow 11 x 10 = 110 pairs, so 3000 seeds give about 27 tries a pair if the
  // draws are even. A seed also makes a failing question repeatable.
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
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(view->_AnsNums[i]->text, std::to_string(answers[i]));
    ASSERT_EQ(view->_AddNum1->text, std::to_string(a));
    ASSERT_EQ(view->_AddNum2->text, std::to_string(b));
    rightPlaces.insert(view->m_TrueAnsID);
    // The largest sum the ranges allow is tracked, so the test fails if it never comes up.
    if (a == 20 && b == 10) {
      sawTwentyPlusTen = true;
      for (int answer : answers) EXPECT_TRUE(answer == 30 || (answer >= 25 && answer <= 35 && answer != 30));
    }
  }
  EXPECT_EQ(rightPlaces, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(sawTwentyPlusTen);
}

TEST_F(NumLockViewTest, TheRightAnswerRunsTheActionOnceAsItLandsThenCloses) {
  game::NumLockView* view = Open();
  ASSERT_TRUE(view);
  engine::GameObject* right = Answer(true);
  const engine::Vec3 slot = view->_QuePos->transform().localPosition();
  view->OnAnsPress(right, true);
  EXPECT_FALSE(view->m_Decided);  // a press of the right answer decides nothing yet
  view->OnAnsPress(right, false);
  view->OnAnsPress(right, false);  // a second release is ignored
  // The action is due between 0.45 and 0.55 s after the release, and the view must be gone by 0.65
  // s.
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
  engine::UIEventListener::Get(view->_Close.Get())->onPress.Raise(view->_Close.Get(), true);
  // No frame has run since the press, so the view has to go within the handler.
  EXPECT_FALSE(Showing());
  Run(1);
  EXPECT_EQ(passed, 0);

  // Calling an empty std::function throws, so the gate has to get through its right answer without
  // calling it.
  view = Open(/*withAction=*/false);
  ASSERT_TRUE(view);
  view->OnAnsPress(Answer(true), true);
  view->OnAnsPress(Answer(true), false);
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
    EXPECT_EQ(view->_HiCn->activeSelf(), chinese) << tag;
    EXPECT_EQ(view->_HiEn->activeSelf(), !chinese) << tag;
    // Removes this gate before the next language opens its own.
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
