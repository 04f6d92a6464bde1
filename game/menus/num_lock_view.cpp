/*
 * Asks sums and reports back through the two handles given to Init. Start wires the buttons once;
 * InitData draws a question and ShowQuestion writes it into the same labels, so a new round
 * changes the numbers and m_TrueAnsID while the subscriptions stay. OnAnsPress judges: a wrong
 * button fails on the press down, the right one counts on its release. After the last answer,
 * delayed sequences run the action and destroy the object.
 */
#include "game/menus/num_lock_view.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/dialogs.h"
#include "game/menus/menus_util.h"

namespace game {

namespace {

constexpr float kPassedDelay = 0.5f;   // the action runs as the answer lands in the question
constexpr float kCloseDelay = 0.6f;    // after a wrong press or the right release
constexpr float kFlyTime = 0.3f;

// A whole number in [-5, 5] other than 0 and `except`.
int32_t WrongOffset(int32_t except) {
  int32_t v = 0;
  // The upper bound 6 is left out. With c = 3 the second call redraws 0 and 3, so the wrong
  // answers differ from the right one and from each other.
  do v = engine::Random::Range(-5, 6);
  while (v == 0 || v == except);
  return v;
}

}  // namespace

void NumLockView::Start() {
  MarkDialog(gameObject());
  InitData();
  for (auto& star : stars_) SetActiveIfAny(star.Get(), false);
  const bool chinese = ShowsChinese();
  SetActiveIfAny(hiCn_.Get(), chinese);
  SetActiveIfAny(hiEn_.Get(), !chinese);
  m_Anim = gameObject()->GetComponent<engine::Animator>();

  engine::WeakRef<NumLockView> self = this;
  if (engine::GameObject* close = close_.Get())
    engine::UIEventListener::Get(close)->onPress.Subscribe([self](engine::GameObject*, bool isDown) {
      NumLockView* view = self.Get();
      if (view && isDown) engine::DestroyImmediate(view->gameObject());
    });
  else
    engine::Log::Warning("NumLockView: _Close is not set.");
  for (auto& answer : anses_)
    if (engine::GameObject* button = answer.Get())
      engine::UIEventListener::Get(button)->onPress.Subscribe([self](engine::GameObject* pressed, bool isDown) {
        if (NumLockView* view = self.Get()) view->OnAnsPress(pressed, isDown);
      });
}

void NumLockView::InitData() {
  // a is 10 to 20 and b is 1 to 10, so the smallest sum is 11 and a wrong answer is at least 11 -
  // 5 = 6.
  const int32_t a = engine::Random::Range(10, 21);
  const int32_t b = engine::Random::Range(1, 11);
  const int32_t c = WrongOffset(0);
  const int32_t d = WrongOffset(c);
  // Each of the six orders of the three answers is equally likely: the right one is in each
  // place one time in three, whatever came before.
  const int32_t trueId = engine::Random::Range(0, 3);
  // One or two places on from trueId, so f differs from it: trueId 2 and a draw of 1 give (2 + 1)
  // % 3 = 0.
  const int32_t f = (trueId + engine::Random::Range(1, 3)) % 3;
  ShowQuestion(a, b, c, d, trueId, f);
}

void NumLockView::ShowQuestion(int32_t a, int32_t b, int32_t c, int32_t d, int32_t trueId, int32_t f) {
  m_A = a;
  m_B = b;
  m_TrueAnsID = trueId;
  // trueId and f must be different and in 0 to 2, which makes 3 - trueId - f the place left over.
  // For 12 + 7 with c -3, d 4, trueId 2 and f 0, the answers read 16, 23, 19.
  m_Answers[static_cast<size_t>(trueId)] = a + b;
  m_Answers[static_cast<size_t>(f)] = a + b + c;
  m_Answers[static_cast<size_t>(3 - trueId - f)] = a + b + d;
  if (engine::UILabel* label = addNum1_.Get()) label->text = std::to_string(a);
  if (engine::UILabel* label = addNum2_.Get()) label->text = std::to_string(b);
  for (size_t i = 0; i < ansNums_.size() && i < m_Answers.size(); ++i)
    if (engine::UILabel* label = ansNums_[i].Get()) label->text = std::to_string(m_Answers[i]);
}

void NumLockView::OnAnsPress(engine::GameObject* button, bool isDown) {
  if (m_Decided || !button) return;
  // The button object decides, not the number on it, so anses_ and ansNums_ must be in the same
  // order.
  const bool right = static_cast<size_t>(m_TrueAnsID) < anses_.size() &&
                     anses_[static_cast<size_t>(m_TrueAnsID)].Get() == button;
  if (isDown) {
    TweenPress(button, 0.2f, 1.2f);
    if (right) return;
    m_Decided = true;
    m_Outcome = Outcome::Failed;
    if (engine::Animator* anim = m_Anim.Get()) anim->Play("Shake");
    if (m_FailedHandle) m_FailedHandle();
    StartSequence(IE_DestroyAfter(kCloseDelay));
    return;
  }
  if (!right) return;  // its press down has already closed the view
  // The count before the increment is the star's index: the first right answer lights star 0, the
  // second lights star 1 and brings m_Round to kRounds.
  const auto star = static_cast<size_t>(m_Round++);
  if (star < stars_.size()) SetActiveIfAny(stars_[star].Get(), true);
  if (m_Round < kRounds) {
    InitData();  // the same buttons, a new question
    return;
  }
  m_Decided = true;
  m_Outcome = Outcome::Passed;
  // The slot's local position is used as the button's own, so the two need the same parent space
  // to meet.
  if (engine::GameObject* slot = quePos_.Get())
    engine::TweenPosition::Begin(button, kFlyTime, slot->transform().localPosition());
  // The flight ends at 0.3 s, the action runs at 0.5 s and the view goes at 0.6 s. kPassedDelay
  // has to stay below kCloseDelay for the action to run while the view exists.
  if (m_PassedHandle) StartSequence(IE_Passed(m_PassedHandle));
  StartSequence(IE_DestroyAfter(kCloseDelay));
}

void NumLockView::TweenPress(engine::GameObject* object, float duration, float factor) {
  if (!object) return;
  const engine::Vec3 rest = object->transform().localScale();
  engine::TweenScale::Begin(object, duration, rest * factor);
  StartSequence(IE_PressBack(object, duration, rest));
}

// handle is taken by value, so the coroutine keeps its own copy across the wait instead of a
// reference that could dangle.
engine::Sequence NumLockView::IE_Passed(std::function<void()> handle) {
  co_await engine::WaitSeconds{kPassedDelay};
  handle();
}

engine::Sequence NumLockView::IE_DestroyAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  engine::Destroy(gameObject());
}

engine::Sequence NumLockView::IE_PressBack(engine::WeakRef<engine::GameObject> object, float duration,
                                           engine::Vec3 scale) {
  // Half of the 0.2 s that OnAnsPress passes, so the shrink takes over midway through the growth.
  // The button may be gone by then, hence the weak reference.
  co_await engine::WaitSeconds{0.1f};
  if (engine::GameObject* o = object.Get()) engine::TweenScale::Begin(o, duration, scale);
}

void RegisterNumLockView(engine::Registry& r) {
  r.Register<NumLockView>("NumLockView")
      .Field("_Close", &NumLockView::close_)
      .Field("_AddNum1", &NumLockView::addNum1_)
      .Field("_AddNum2", &NumLockView::addNum2_)
      .Field("_QuePos", &NumLockView::quePos_)
      .Field("_HiEn", &NumLockView::hiEn_)
      .Field("_HiCn", &NumLockView::hiCn_)
      .Field("_Anses", &NumLockView::anses_)
      .Field("_AnsNums", &NumLockView::ansNums_)
      .Field("_Stars", &NumLockView::stars_)
      .State("m_TrueAnsID", &NumLockView::m_TrueAnsID)
      .State("m_Decided", &NumLockView::m_Decided)
      .State("m_Round", &NumLockView::m_Round)
      .State("m_Answers", [](const NumLockView& v) { return std::vector<int32_t>(v.m_Answers.begin(), v.m_Answers.end()); });
}

}  // namespace game
