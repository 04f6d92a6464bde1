// What the tool buttons and the colour bar work on: the painter, the buttons and the bar of
// the scene they stand in. The scene's controller hands them over (the workshop does), so
// the tools need not know the scene.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game {

class AreaPaint;
class BrushButton;
class ColorBar;

class PaintTools {
 public:
  virtual AreaPaint* ToolPainter() const = 0;
  virtual ColorBar* ToolColorBar() const = 0;
  virtual std::vector<BrushButton*> ToolButtons() const = 0;
  // The button whose tool the painter now uses.
  virtual void ToolSelected(BrushButton* button) = 0;
  // False once the scene is being left: no tool takes a touch any more.
  virtual bool ToolsTakeTouches() const = 0;

 protected:
  ~PaintTools() = default;
};

// The tools of the current scene, or null when its controller has none.
PaintTools* ScenePaintTools();

}  // namespace game
