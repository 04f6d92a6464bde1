// The wordless hint: a hand that shows a gesture (tap, hold, drag from here to there,
// swipe) when a child has made no progress for a while, with a soft sound, and is gone at
// the first finger that goes down. Its owner says, each frame, whether the hint is wanted
// and where it points; the hand waits out its delay only while it is wanted, never shows
// while the white veil is up or a dialog is shown, and rests beside what it points at,
// towards the middle of the screen, so that it never covers it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace engine {
class Registry;
}

namespace game {

// Where a hint points this frame, in world units.
struct HintAim {
  engine::GameObject* target = nullptr;  // what it points at (shown by dumps); may be none
  engine::Bounds box;                    // what the hand must not cover
  engine::Vec3 to;                       // where a drag ends
  engine::Vec3 sweep;                    // the stroke of a swipe, from where it starts
  int layer = 0;                         // the layer whose camera draws the target
  engine::Vec2 reach;                    // which way the hand reaches from the box (±1, ±1); none: to the screen's middle
};

class HintHand final : public engine::Behaviour {
 public:
  enum class Gesture : int32_t { Tap = 0, Hold = 1, Drag = 2, Swipe = 3 };
  static inline const engine::EnumNames kGestureNames = {{"Tap", 0}, {"Hold", 1}, {"Drag", 2}, {"Swipe", 3}};
  enum class State : int32_t { Waiting = 0, Showing = 1 };
  static inline const engine::EnumNames kStateNames = {{"Waiting", 0}, {"Showing", 1}};
  // Fills `aim` and returns true while the hint is wanted.
  using Aim = std::function<bool(HintAim& aim)>;

  static constexpr const char* kTemplate = "Prefabs/Hint Hand";
  static constexpr float kCycleSeconds = 1.6f;

  Gesture gesture_ = Gesture::Tap;
  float delay_ = 3;                  // seconds wanted without a finger going down
  std::string sound_ = "hint_hand";
  engine::WeakRef<engine::GameObject> hand_;  // the picture, a child placed so its fingertip is at the root

  State m_State = State::Waiting;
  float m_Idle = 0;   // seconds wanted since the last finger went down
  float m_Phase = 0;  // seconds into the shown gesture
  engine::WeakRef<engine::GameObject> m_Target;
  engine::Vec3 m_Point;  // where the fingertip rests: the corner of the target's box towards the screen's middle
  engine::Vec3 m_To;     // where the fingertip ends a drag or a swipe
  Aim m_Aim;

  // A hand from the template in the active scene, on a root object of that name, waiting;
  // null when the template is missing.
  static HintHand* Create(std::string name, Gesture gesture, float delay, Aim aim);
  // The box of an object's renderers, or its position when it has none.
  static engine::Bounds BoxOf(const engine::GameObject* o);

  void Update() override;

 private:
  void Show(const HintAim& aim);
  void Hide();
  void Place(const HintAim& aim);
};

void RegisterHintHand(engine::Registry& r);

}  // namespace game
