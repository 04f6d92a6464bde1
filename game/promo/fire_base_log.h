// Put into a scene to report entering it (each time it is enabled) and leaving it
// (when it is destroyed with the scene), both under that scene's name.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Registry;
}

namespace game {

class FireBaseLog final : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::string SceneName() const;
  std::string m_SceneName;  // of the last entry: the exit is reported under the same name
};

void RegisterFireBaseLog(engine::Registry& r);

}  // namespace game
