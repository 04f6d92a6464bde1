// A decoration taken from the conveyor and stuck on the car: rockets, smoke pipes and
// props bind where their attach point touches the body, or slide onto it when only
// their recognition area does; a roof light binds to the car's roof-light place.
// Pieces on the car can be taken off again; one let go in empty space falls and goes.
#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/workshop/drag_object.h"
#include "game/workshop/piece_state.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Builder;

class Decorate final : public DragObject {
 public:
  using State = PieceState;
  using AppearState = PieceAppearState;
  enum class Type { Rocket = 0, Smoke = 1, prop = 2, Toplight = 3 };
  static inline const engine::EnumNames kTypeNames = {{"Rocket", 0}, {"Smoke", 1}, {"prop", 2}, {"Toplight", 3}};

  Type type_ = Type::Rocket;
  engine::WeakRef<engine::GameObject> recPos_;    // attach point, with a trigger
  engine::WeakRef<engine::GameObject> recRange_;  // larger trigger: the recognition area
  int layerMask_ = 0;                             // what the magnetic rays hit
  int id_ = 0;                                    // index among the templates of its type

  State m_State = State::Carry;
  AppearState m_AppearState = AppearState::Appear;
  engine::Vec3 m_StartLocalPos;
  bool m_RecPosOverCarBody = false;
  bool m_RecRangeOverCarBody = false;
  float m_PreDragDistance = 2;
  float m_MaxRayLength = 100;
  engine::WeakRef<MS_Builder> m_MgrScene;
  engine::WeakRef<engine::SpriteRenderer> m_Sprite;
  engine::WeakRef<engine::GameObject> m_StartParent;  // a conveyor slot, or the car

  State GetState() const { return m_State; }
  void SetState(State state);
  AppearState GetAppearState() const { return m_AppearState; }
  void SetAppearState(AppearState state);

  // Slides the piece onto the nearest body surface found by eight rays from its
  // attach point, then binds it.
  void MagBinding();

  void Start() override;

 protected:
  void OnPress(bool isDown) override;
  void OnDrag(engine::Vec2 delta) override;

 private:
  void Enter(State state, State previous);
  void ListenCarBody(engine::GameObject* trigger, bool Decorate::*flag);
  engine::GameObject* Flame() const;
  void AddSortingOrder(int delta);
};

void RegisterDecorate(engine::Registry& r);

}  // namespace game
