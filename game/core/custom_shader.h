// Gives each material of the object's renderer the running game's shader of the same name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Material;
class Registry;
}  // namespace engine

namespace game {

class ApplyCustomShader final : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Material>> m_Materials;
  std::vector<std::string> m_Shaders;

  void Start() override;
};

void RegisterApplyCustomShader(engine::Registry& r);

}  // namespace game
