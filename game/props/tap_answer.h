// Scenery that answers a tap of its own: a coin spins, a flower shakes, a cloud puffs, a box
// hops. The answer is a short motion of `_Moves` (a push on its rigid body when physics owns
// it) or a message that the prop's own behaviour answers by its own rules (a mushroom opens,
// a dandelion flies, a fish darts), with a sound. A tap during an answer starts nothing new.
// The car leaves a finger that lands here to the scenery (see Car::OnFingerDown).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Registry;
}

namespace game {

class TapAnswer final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  enum class Answer : int { Spin = 0, Shake = 1, Bounce = 2, Wobble = 3, Puff = 4, Turn = 5, Hop = 6, Message = 7 };
  static inline const engine::EnumNames kAnswerNames = {
      {"Spin", 0}, {"Shake", 1}, {"Bounce", 2}, {"Wobble", 3}, {"Puff", 4}, {"Turn", 5}, {"Hop", 6}, {"Message", 7}};

  Answer answer_ = Answer::Shake;
  engine::WeakRef<engine::GameObject> moves_;  // what answers; the own object when unset
  std::string message_;                        // sent to `_Moves` with each answer, when set
  std::string clip_;                           // one-shot with each answer, when set

  int m_Taps = 0;            // answers given
  bool m_Answering = false;  // an answer is under way

  // Gives one answer unless one is under way.
  void Respond();

  // The layer of tap areas that only fingers meet (a cloud's, a fish's).
  static constexpr const char* kTouchLayer = "Touch";

  void Awake() override;
  void OnPress(bool isDown) override;

 private:
  engine::GameObject* Moves();
  void Move(float seconds);
  engine::Sequence IE_Done(float seconds);
};

void RegisterTapAnswer(engine::Registry& r);

}  // namespace game
