/*
 * Runs the animator's state machine on top of a ClipPlayer. Each Tick binds the current
 * controller, then either starts a newly entered state or advances the playing one, poses the
 * object and takes at most one transition. Enter only records the new state and marks its start as
 * pending; StartState fires its first events. Events run game code that may call back in, so
 * m_generation tells a caller whether its state was replaced meanwhile.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void Animator::Bind() {
  // m_hold keeps the bound controller alive, so a new controller can't reuse its address and pass
  // for the old one here.
  if (controller.get() == m_bound) return;
  m_bound = controller.get();
  m_hold = controller;
  m_state = nullptr;
  m_player.Clear();
  // A copy per animator: setting a parameter leaves the shared controller's first values alone.
  m_params = controller ? controller->parameters : std::vector<AnimParameter>{};
  if (controller)
    if (const AnimState* s = controller->FindState(controller->defaultState)) Enter(*s, 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  // Bind first, or a controller assigned just before Play would be bound by the next Tick, which
  // would replace this state with the default one.
  Bind();
  const AnimState* s = controller ? controller->FindState(state) : nullptr;
  if (!s) {
    Log::Warning("Animator on \"" + gameObject()->name() + "\" has no state \"" + state + "\"");
    return;
  }
  Enter(*s, normalizedTime);
}

void Animator::Enter(const AnimState& state, double normalizedTime) {
  m_state = &state;
  double length = state.clip ? state.clip->length : 0;
  // Normalized time becomes clip seconds: 0.5 of a 2 s clip starts at 1 s. Negative input starts
  // at 0.
  m_player.Begin(state.clip, state.loop, std::max(0.0, normalizedTime) * length);
  m_pendingStart = true;
  ++m_generation;
}

// The returned pointer lies in m_params and holds only until Bind switches controllers.
AnimParameter* Animator::FindParam(const std::string& name, bool isInt, bool warn) {
  Bind();
  for (AnimParameter& p : m_params)
    if (p.name == name) {
      if (p.isInt != isInt) {
        if (warn) Log::Warning("Animator parameter \"" + name + "\" is " + (p.isInt ? "a whole number" : "a flag"));
        return nullptr;
      }
      return &p;
    }
  if (warn) Log::Warning("Animator on \"" + gameObject()->name() + "\" has no parameter \"" + name + "\"");
  return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (AnimParameter* p = FindParam(name, false, true)) p->value = value ? 1 : 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (AnimParameter* p = FindParam(name, true, true)) p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
  for (const AnimParameter& p : m_params)
    if (p.name == name && !p.isInt) return p.value != 0;
  return false;
}

int Animator::GetInteger(const std::string& name) const {
  for (const AnimParameter& p : m_params)
    if (p.name == name && p.isInt) return p.value;
  return 0;
}

void Animator::OnEnable() {
  Bind();
  AnimationSystem::Get().Add(*this);
}

void Animator::OnDisable() {
  if (auto* system = AnimationSystem::Find()) system->Remove(*this);
}

void Animator::OnDestroy() { OnDisable(); }

bool Animator::Fire(const AnimEvent& e, uint64_t generation) {
  gameObject()->SendMessage(e.function, e.arg);
  return IsAlive() && isActiveAndEnabled() && generation == m_generation;
}

bool Animator::StartState() {
  // Cleared before the events fire, so that a Play() from one of them can set it again for the
  // next Tick.
  m_pendingStart = false;
  uint64_t generation = m_generation;
  if (!m_player.FireStart([&](const AnimEvent& e) { return Fire(e, generation); })) return false;
  m_player.Apply(gameObject());
  return true;
}

const AnimTransition* Animator::FindTransition(double from, double to) const {
  if (!controller || !m_state) return nullptr;
  for (const AnimTransition& tr : controller->transitions) {
    // "*" skips transitions into the current state, while a named source may lead back to itself.
    if (tr.from == "*" ? tr.to == m_state->name : tr.from != m_state->name) continue;
    if (tr.exitTime >= 0) {
      double length = m_player.length();
      bool reached;
      if (length <= 0) {
        reached = true;  // an empty state is over at once
      } else if (m_player.loop()) {
        // True when the step crosses the exit point of a loop. With length 2 and exitTime 0.5,
        // going from 0.9 to 1.1 takes the floor from -1 to 0.
        reached = std::floor(to / length - tr.exitTime + kEpsilon) > std::floor(from / length - tr.exitTime + kEpsilon);
      } else {
        reached = to / length >= tr.exitTime - kEpsilon;
      }
      if (!reached) continue;
    }
    bool hold = true;
    for (const AnimCondition& c : tr.conditions) {
      int v = 0;
      for (const AnimParameter& p : m_params)
        if (p.name == c.param) v = p.value;
      switch (c.op) {
        case AnimCondition::Op::Equal: hold = v == c.value; break;
        case AnimCondition::Op::NotEqual: hold = v != c.value; break;
        case AnimCondition::Op::Greater: hold = v > c.value; break;
        case AnimCondition::Op::Less: hold = v < c.value; break;
      }
      if (!hold) break;
    }
    if (hold) return &tr;
  }
  return nullptr;
}

void Animator::Tick(float seconds, int64_t) {
  if (!isActiveAndEnabled()) return;
  Bind();
  if (!m_state) return;
  double from = m_player.time();
  if (m_pendingStart) {
    if (!StartState()) return;
  } else {
    double step = static_cast<double>(seconds) * speed * m_state->speed;
    uint64_t generation = m_generation;
    // A zero or negative step leaves the clock alone, yet the pose is applied and transitions are
    // still checked.
    if (step > 0 && !m_player.Advance(step, [&](const AnimEvent& e) { return Fire(e, generation); })) return;
    m_player.Apply(gameObject());
  }
  // One transition per frame; the new state starts at once.
  if (const AnimTransition* tr = FindTransition(from, m_player.time())) {
    // Parse refuses transitions to missing states, which is why the result is used without a null
    // check.
    Enter(*controller->FindState(tr->to), 0);
    StartState();
  }
}

}  // namespace engine
