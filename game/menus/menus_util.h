// Small lookups the menu screens share.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"

namespace game {

// The first live component of that type in any loaded scene, inactive objects included.
template <typename T>
T* FindFirstOfType() {
  T* found = nullptr;
  engine::CurrentEngine().ForEachObject([&](engine::GameObject* o) {
    if (!found)
      if (T* t = o->GetComponent<T>()) found = t;
  });
  return found;
}

// Chinese and Simplified Chinese get the Chinese texts; every other language,
// Traditional Chinese included, the English ones.
inline bool ShowsChinese() {
  engine::SystemLanguage language = engine::Application::systemLanguage();
  return language == engine::SystemLanguage::Chinese || language == engine::SystemLanguage::ChineseSimplified;
}

inline void SetActiveIfAny(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace game
