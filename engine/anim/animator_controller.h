// The state machine an Animator runs: named states (a clip, looping or not, a
// speed), bool and int parameters with their first values, and transitions on
// parameters and at a clip's end. Content file resources/<name>.controller, JSON:
//
//   {"parameters": {"IsDriving": false, "FlyType": 0},
//    "defaultState": "Default",                 // else the first state written
//    "states": {"Default": {"clip": "Animations/dino_idle", "loop": true},
//               "Laugh":   {"clip": "Animations/dino_laugh", "speed": 1.5}},
//    "transitions": [{"from": "Default", "to": "Drive", "conditions": [{"param": "IsDriving", "op": "==", "value": true}]},
//                    {"from": "Laugh", "to": "Default", "exitTime": 1},
//                    {"from": "*", "to": "Fly1", "conditions": [{"param": "FlyType", "op": "==", "value": 1}]}]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimParameter {
  std::string name;
  bool isInt = false;  // else a bool
  int value = 0;
};

struct AnimCondition {
  enum class Op : uint8_t { Equal, NotEqual, Greater, Less };
  std::string param;
  Op op = Op::Equal;
  int value = 0;  // bools as 0 / 1
};

struct AnimTransition {
  std::string from;  // "*": from any state but the target itself
  std::string to;
  float exitTime = -1;  // in clip lengths; < 0: whenever the conditions hold
  std::vector<AnimCondition> conditions;
};

struct AnimState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // null: an empty state
  bool loop = false;
  float speed = 1;
};

class AnimatorController final : public Asset {
 public:
  static constexpr size_t kMaxStates = 256, kMaxTransitions = 1024, kMaxParameters = 64;

  // Reads a controller, loading each state's clip by name; null with `error` when invalid.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, std::string& error);

  const AnimState* FindState(std::string_view stateName) const;

  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;
};

void RegisterAnimatorControllerKind();

}  // namespace engine
