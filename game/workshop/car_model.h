// The car being built: a body on two sprung wheels with a paintable surface, a roof
// light place, the decorations stuck on it and a dinosaur driver who reacts. It
// rebuilds itself from the current record, tells whether a held wheel or roof light
// is near a place where it binds, binds it and writes the kinds into the record.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/paint/area_paint.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Builder;
class Wheel;
class Decorate;

class CarModel final : public engine::Behaviour {
 public:
  enum class RecResult { None = 0, Left = 1, Right = 2, TopLight = 3, FrontLight = 4 };

  engine::WeakRef<engine::WheelJoint2D> leftWheelJoint_, rightWheelJoint_;
  engine::WeakRef<Wheel> leftWheel_, rightWheel_;
  engine::WeakRef<engine::HingeJoint2D> leftSpring_, rightSpring_;
  engine::WeakRef<engine::GameObject> gCenter_;      // the body's centre of mass
  engine::WeakRef<engine::GameObject> topLightPos_;
  engine::WeakRef<Decorate> topLight_;
  engine::WeakRef<engine::GameObject> topLightHint_;
  engine::WeakRef<AreaPaint> areaPaint_;
  std::shared_ptr<engine::Prefab> dinoPrefab_;
  engine::WeakRef<engine::GameObject> rocker_;       // the dinosaur's parent
  engine::WeakRef<engine::GameObject> body_;         // the body picture

  float m_RecWheelDistance = 2;
  float m_RecTopLightDistance = 1.2f;
  engine::WeakRef<MS_Builder> m_MgrScene;
  engine::WeakRef<engine::Animator> m_DinoAnim;
  engine::Vec2 m_DinoPos{-3.54f, -1.58f};
  float m_StopTime = 0;  // last frame with a finger on the screen

  RecResult RecWheelDistance(engine::Transform* t);
  RecResult RecDecorateDistance(Decorate* d);
  void BindingLeft(Wheel* w);
  void BindingRight(Wheel* w);
  void BindingDecorate(Decorate* d);
  void BindingAction();
  void EndAction();

  void Start() override;
  void Update() override;

  // The dinosaur's idle reaction, told the interval that has just ended.
  void IdleReaction(float dur);

 private:
  void Init();
  void InitBody();
  void InitWheel(bool left);
  void InitTopLight();
  void InitDecorates();
  void initDino();
  void BindingWheel(Wheel* w, bool left);
  void PlayDino(const char* state);
};

void RegisterCarModel(engine::Registry& r);

}  // namespace game
