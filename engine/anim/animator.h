// Runs an animator controller on its object: one layer, a current state whose
// clip poses the object and its children, parameters, and transitions checked
// after each step. No blending: a transition switches at once.
//
// Play() and transitions start a state at the end of the current frame's
// updates (its start events fire then); from the next frame on it advances.
// Disabling the animator holds the pose and the state; enabling it goes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component.h"

namespace engine {

class Animator final : public Behaviour, public AnimationTicker {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  // Switches to the state now, at `normalizedTime` of its clip; an unknown state logs a warning.
  void Play(const std::string& state, float normalizedTime = 0);
  // Parameters; an unknown name logs a warning and changes nothing (reads false / 0).
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  bool GetBool(const std::string& name) const;
  int GetInteger(const std::string& name) const;

  // The current state of layer 0.
  bool IsInState(std::string_view state) const { return m_state && m_state->name == state; }
  std::string currentState() const { return m_state ? m_state->name : std::string(); }
  // Time in the current state, in clip lengths.
  float normalizedTime() const { return static_cast<float>(m_player.normalizedTime()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Tick(float seconds, int64_t frame) override;

 private:
  void Bind();
  void Enter(const AnimState& state, double normalizedTime);
  bool StartState();
  bool Fire(const AnimEvent& e, uint64_t generation);
  const AnimTransition* FindTransition(double from, double to) const;
  AnimParameter* FindParam(const std::string& name, bool isInt, bool warn);

  const AnimatorController* m_bound = nullptr;  // the controller m_state and m_params belong to
  std::shared_ptr<AnimatorController> m_hold;   // keeps m_state valid until the next Bind
  const AnimState* m_state = nullptr;
  ClipPlayer m_player;
  bool m_pendingStart = false;
  uint64_t m_generation = 0;  // counts state changes, so events can tell theirs was replaced
  std::vector<AnimParameter> m_params;
};

}  // namespace engine
