// The row of page dots under the garage wall: one dot per page, the current one lit.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_grid.h"

namespace engine {
class Registry;
}

namespace game {

class Points final : public engine::Behaviour {
 public:
  // Designer field: one dot; its renderer is off in the template.
  std::shared_ptr<engine::Prefab> point_;

  std::vector<engine::WeakRef<engine::GameObject>> m_Points;
  engine::WeakRef<engine::UIGrid> m_UIGrid;

  void Init(int count, int current);
  // Lights dot `current` only; a page outside the row lights none.
  void SetCurrentPage(int current);
  void DeletePoint();

  // How many dots are lit now (for checks and dumps).
  int LitCount() const;

  void Awake() override;

 private:
  void Relayout();
};

void RegisterPoints(engine::Registry& r);

}  // namespace game
