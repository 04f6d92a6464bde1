// The garage's paged wall: every car cell is a child of the wall object, laid out
// page by page (one page is one screen wide). A swipe past a fraction of a page turns
// the page; a shorter one springs back.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gesture/finger_gestures.h"

namespace engine {
class Registry;
}

namespace game {

class Points;

class Grid final : public engine::Behaviour, public engine::DragGestureHandler {
 public:
  enum class SortType { Horizontal = 0, Vertical = 1 };
  static inline const engine::EnumNames kSortTypeNames = {{"Horizontal", 0}, {"Vertical", 1}};

  // Designer fields.
  SortType sortType_ = SortType::Horizontal;
  int cellNumX_ = 2;
  int cellNumY_ = 2;
  float cellWidth_ = 3.0f;
  float cellHeight_ = 2.0f;
  float dragThreshold_ = 0.2f;

  // Run-time state.
  int m_CurrentPage = 0;
  engine::Transform* m_Transform = nullptr;
  float m_PageLength = 0;
  std::vector<engine::WeakRef<engine::GameObject>> m_Items;
  std::vector<engine::Vec3> m_Poses;
  std::vector<engine::Vec2> m_OnePagePoses;
  engine::WeakRef<Points> m_Points;

  int GetCurrentPage() const { return m_CurrentPage; }
  // Also lights the matching page dot.
  void SetCurrentPage(int page);
  int PageCount() const;
  // Cells on one page (never below 1).
  int CellsPerPage() const;

  void AddItem(engine::GameObject* item);
  // Destroys the item at once and closes the gap behind it.
  void RemoveItem(engine::GameObject* item);

  // Only the end of a drag is acted on; the wall's own x then tells how far it went.
  void OnDrag(const engine::DragGesture& gesture);
  void OnDragGesture(const engine::DragGesture& gesture) override { OnDrag(gesture); }

  // Where the wall stands while `page` is shown.
  engine::Vec3 PagePosition(int page) const;

  void Start() override;

 private:
  // Done on the first frame, or earlier when an item comes first.
  void Setup();
  void SortPoses();
  bool m_Setup = false;
};

void RegisterGrid(engine::Registry& r);

}  // namespace game
