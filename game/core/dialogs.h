// Views that hold a child's whole attention (the leave dialog, the number gate, the rating
// dialog) mark their object here; hints wait while any marked object is shown.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

void MarkDialog(engine::GameObject* view);
// A marked object is alive and active in the hierarchy.
bool DialogShown();

}  // namespace game
