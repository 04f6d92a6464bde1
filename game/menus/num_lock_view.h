// The parental number gate: a + b with three answer buttons, asked twice in a row. A right
// answer, released, lights a star and asks a new question; the second one flies into the
// question and runs the caller's action once. A wrong answer shakes the view, closes it and
// tells the caller (who keeps the gate shut for a while); the close button closes it at once.
// A view answers only once: random tapping gets through one time in nine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_label.h"
#include "game/core/parent_gate.h"

namespace engine {
class Registry;
}

namespace game {

class NumLockView final : public engine::Behaviour, public ParentGate {
 public:
  engine::WeakRef<engine::GameObject> close_;
  engine::WeakRef<engine::UILabel> addNum1_, addNum2_;
  engine::WeakRef<engine::GameObject> quePos_;
  engine::WeakRef<engine::GameObject> hiEn_, hiCn_;
  std::vector<engine::WeakRef<engine::GameObject>> anses_;    // three answer buttons
  std::vector<engine::WeakRef<engine::UILabel>> ansNums_;     // their numbers, same order
  std::vector<engine::WeakRef<engine::GameObject>> stars_;    // one lights per right answer

  static constexpr int32_t kRounds = 2;  // right answers in a row that pass the gate
  enum class Outcome { Open = 0, Passed = 1, Failed = 2 };

  std::function<void()> m_PassedHandle;
  std::function<void()> m_FailedHandle;
  int32_t m_Round = 0;  // right answers given so far
  Outcome m_Outcome = Outcome::Open;
  int32_t m_TrueAnsID = 0;
  engine::WeakRef<engine::Animator> m_Anim;
  // Once a wrong answer is pressed or the right one released, answers are ignored.
  bool m_Decided = false;

  // The question drawn by the last InitData: a + b, then the two wrong answers.
  int32_t m_A = 0, m_B = 0;
  std::array<int32_t, 3> m_Answers{};  // the numbers shown, in the order of _AnsNums

  void Init(std::function<void()> passedHandle, std::function<void()> failedHandle) override {
    m_PassedHandle = std::move(passedHandle);
    m_FailedHandle = std::move(failedHandle);
  }
  void InitData();
  // Fills the labels for the question a + b with wrong offsets c and d, the right answer
  // at index trueId and a + b + c at index f.
  void ShowQuestion(int32_t a, int32_t b, int32_t c, int32_t d, int32_t trueId, int32_t f);
  void OnAnsPress(engine::GameObject* button, bool isDown);
  void TweenPress(engine::GameObject* object, float duration, float factor);

  void Start() override;

 private:
  engine::Sequence IE_Passed(std::function<void()> handle);
  engine::Sequence IE_DestroyAfter(float seconds);
  engine::Sequence IE_PressBack(engine::WeakRef<engine::GameObject> object, float duration, engine::Vec3 scale);
};

void RegisterNumLockView(engine::Registry& r);

}  // namespace game
