/*
 * Finds an object's listener or adds one, so repeated calls to Get share the same subscriptions; a
 * null object gives null.
 */
#include "engine/ui/ui_event_listener.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

UIEventListener* UIEventListener::Get(GameObject* object) {
  if (!object) return nullptr;
  if (auto* existing = object->GetComponent<UIEventListener>()) return existing;
  return object->AddComponent<UIEventListener>();
}

void UIEventListener::Awake() { UISystem::Get(); }

}  // namespace engine
