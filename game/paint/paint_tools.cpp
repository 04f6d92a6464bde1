/*
 * Finds the painting tools by casting the current scene's controller at run time.
 */
#include "game/paint/paint_tools.h"

#include "game/core/app.h"
#include "game/core/mgr_scene.h"

namespace game {

PaintTools* ScenePaintTools() { return dynamic_cast<PaintTools*>(App::MgrScene()); }

}  // namespace game
