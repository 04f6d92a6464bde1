// A rope bridge: a chain of wooden planks hinged end to end and tied to the world at both
// banks, so it hangs in a shallow curve whose lowest point follows the car across. Each plank knocks
// when a wheel first rolls onto it, a note higher than the last, so a crossing plays a
// little tune; the ropes creak as the car comes on.
//
// The bridge builds its planks when it starts, from the bridge's origin (the left bank's
// tie, at road level) to `span_` units to the right (the right bank's tie, same level).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class Rigidbody2D;
}

namespace game {

class Adventure;

class RopeBridge final : public engine::Behaviour {
 public:
  enum class State : int { Still = 0, Carrying = 1 };
  static inline const engine::EnumNames kStateNames = {{"Still", 0}, {"Carrying", 1}};

  int plankCount_ = 10;
  float span_ = 12;     // units between the two ties, along x
  float slack_ = 1.03f;  // length of the chain of planks over the span: how deep it hangs
  float plankMass_ = 400;
  std::shared_ptr<engine::Prefab> plankArt_;  // drawn for a plank `artLength_` long, origin at the middle of its top
  float artLength_ = 1.2f;
  int plankOrder_ = 0;  // added to the sorting order of every picture of the plank art

  // Planks are built `kPlankThickness` thick; their tops make the road.
  static constexpr float kPlankThickness = 0.28f;
  // A wheel needs some plank to roll on; beyond a few units a plank hardly bends the chain.
  static constexpr float kShortestPlank = 0.5f, kLongestPlank = 3.0f;

  // "" or what keeps the bridge from being built: a chain of planks that cannot span the
  // gap or planks no wheel can cross.
  std::string Fault() const;
  float PlankLength() const { return span_ * slack_ / static_cast<float>(plankCount_); }

  State GetState() const { return m_State; }
  // How far the lowest plank's top hangs below the ties, in units.
  float Sag() const;
  const std::vector<engine::WeakRef<engine::GameObject>>& Planks() const { return m_Planks; }
  int PlanksKnocked() const { return static_cast<int>(m_Knocked.size()); }
  int Crossings() const { return m_Crossings; }

  void Start() override;

  // A part of the car starts or stops touching plank `index`.
  void OnPlankTouched(int index, engine::GameObject* other);
  void OnPlankLeft(int index, engine::GameObject* other);
  // The car stands at the start again: the planks hang still as they were built.
  void OnCarPutBack();

 private:
  void Build();
  void SetState(State state);
  // Whether `other` is the car's own object or one of its wheels.
  bool IsCarPart(engine::GameObject* other) const;

  State m_State = State::Still;
  engine::WeakRef<Adventure> m_MgrScene;
  std::vector<engine::WeakRef<engine::GameObject>> m_Planks;
  std::vector<engine::Vec3> m_RestPositions;
  std::vector<float> m_RestAngles;
  std::multiset<int> m_Touching;  // planks touched now by the car's parts, once per touching part
  std::set<int> m_Knocked;        // planks that have knocked on this crossing
  int m_Crossings = 0;            // times the car has come onto the bridge
};

void RegisterRopeBridge(engine::Registry& r);

}  // namespace game
