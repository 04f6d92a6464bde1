// Lays its children out in cells of cellWidth × cellHeight (local units): along x
// (Horizontal) or down y (Vertical), starting a new line after `maxPerLine` cells
// (0: one line). The first cell is at the grid's origin, later lines go down (or
// right); with `centered` the block of cells is centred on the origin instead.
//
// A grid lays out once at its next update after it is enabled (so children made in
// the same frame count), then switches itself off: enabling it again lays out again.
// Reposition() lays out at once.
#pragma once

#include "engine/core/component.h"

namespace engine {

class UIGrid final : public Behaviour {
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };

  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;  // inactive children take no cell
  bool sorted = false;       // by name instead of child order
  bool centered = false;

  void Reposition();
  // Asks for a lay-out at the next update (enables the grid).
  void RepositionLater();

  void OnEnable() override;
  void Update() override;

 private:
  bool m_reposition = false;
};

}  // namespace engine
