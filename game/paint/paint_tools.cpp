/*
 * Finds the current scene's painting tools by casting its controller.
 */
#include "game/paint/paint_tools.h"

#include "game/core/managers.h"
#include "game/core/mgr_scene.h"

namespace game {

PaintTools* ScenePaintTools() { return dynamic_cast<PaintTools*>(Mgr::Scene()); }

}  // namespace game
