// A wheel on the conveyor: lifted, it goes back when let go near its slot; dragged
// away, a fresh one rises into the slot; let go near one of the car's wheel places it
// snaps on in place of the mounted one; let go anywhere else it falls and goes.
// The behaviour sits on a child of its holder, next to its sprite, collider and body.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/workshop/drag_object.h"
#include "game/workshop/piece_state.h"

namespace engine {
class Registry;
}

namespace game {

class MS_Builder;

class Wheel final : public DragObject {
 public:
  using State = PieceState;
  using AppearState = PieceAppearState;

  engine::WeakRef<engine::GameObject> bottom_;  // the base under the wheel in its slot
  int id_ = 0;                                  // the wheel kind

  State m_State = State::Carry;
  AppearState m_AppearState = AppearState::Appear;
  float m_PreDragDistance = 2;
  engine::Vec3 m_StartLocalPos;
  engine::WeakRef<MS_Builder> m_MgrScene;
  engine::WeakRef<engine::GameObject> m_StartParent;  // the holder
  engine::WeakRef<engine::SpriteRenderer> m_Sprite;

  State GetState() const { return m_State; }
  void SetState(State state);
  AppearState GetAppearState() const { return m_AppearState; }
  void SetAppearState(AppearState state);

  void Start() override;

 protected:
  void OnPress(bool isDown) override;
  void OnDrag(engine::Vec2 delta) override;

 private:
  void Enter(State state, State previous);
  // Out of play: mounted, snapping, falling or gone.
  bool Inert() const;
  void AddSortingOrder(int delta);
};

void RegisterWheel(engine::Registry& r);

}  // namespace game
