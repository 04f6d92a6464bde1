/*
 * Passes visibility reports on as events only while the relay is enabled, which is how
 * OnApplicationQuit silences it.
 */
#include "game/core/visibility_relay.h"

#include "engine/core/registry.h"

namespace game {

VisibleEvent* VisibleEvent::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  // Reusing it puts every subscriber on the same events.
  if (auto* relay = go->GetComponent<VisibleEvent>()) return relay;
  return go->AddComponent<VisibleEvent>();
}

void VisibleEvent::OnBecameVisible() {
  if (enabled()) Event_BecameVisible.Raise();
}
void VisibleEvent::OnBecameInvisible() {
  if (enabled()) Event_BecameInvisible.Raise();
}

void RegisterVisibleEvent(engine::Registry& r) {
  r.Register<VisibleEvent>("VisibleEvent");
}

}  // namespace game
