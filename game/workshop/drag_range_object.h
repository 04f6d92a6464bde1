// A large panel panned by dragging: its position is clamped to a range that depends
// on the screen's size in world units, so content wider or taller than the screen
// slides but never shows its edges. It can return to where it was put when enabled.
#pragma once

#include "engine/core/enum_names.h"
#include "game/workshop/drag_object.h"

namespace engine {
class Registry;
}

namespace game {

class DragRangeObject final : public DragObject {
 public:
  enum class Side { Center = 0, Left = 1, Right = 2 };
  static inline const engine::EnumNames kSideNames = {{"Center", 0}, {"Left", 1}, {"Right", 2}};

  Side side_ = Side::Center;
  engine::Vec2 moveRange_;   // width and height of the panned content
  engine::Vec2 fixCenter_;   // offset of the range centre from the object
  engine::Vec3 centerPos_;   // centre of the allowed range, world coordinates

  engine::Vec2 m_XMoveRange;  // allowed world x (min, max)
  engine::Vec2 m_YMoveRange;  // allowed world y (min, max)
  engine::Vec3 m_Pos;
  engine::Vec3 m_RePos;       // local position recorded when enabled

  // Back to the local position recorded when enabled.
  void RePos();
  // The ranges from the main camera; aligns the panel to its side.
  void Init();

 protected:
  void OnEnable() override;
  void OnDrag(engine::Vec2 delta) override;
};

void RegisterDragRangeObject(engine::Registry& r);

}  // namespace game
