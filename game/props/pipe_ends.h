// The two ends of a pipe that runs through water: the car's body entering the mouth makes
// the water inside the pipe scenery only (no splashes, no lifting), so the car rolls
// through it as through air; its body leaving the far end makes the water live again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class MS_Exp;
class Water;

class PipeEntrance final : public engine::Behaviour {
 public:
  engine::WeakRef<Water> water_;

  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
  engine::WeakRef<MS_Exp> m_MgrScene;
};

class PipeExit final : public engine::Behaviour {
 public:
  engine::WeakRef<Water> water_;

  void Start() override;

 private:
  void OnLeave(engine::Collider2D* other);
  engine::WeakRef<MS_Exp> m_MgrScene;
};

void RegisterPipeEntrance(engine::Registry& r);
void RegisterPipeExit(engine::Registry& r);

}  // namespace game
