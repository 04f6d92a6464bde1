// A designer field of a component, reached by name through the component registry,
// so that tweens and animations can change a renderer's colour or sprite without
// knowing the renderer's type.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class FieldRef final {
 public:
  FieldRef() = default;
  // The first live component of `object` whose registered type (or a base) has a
  // serialized field `field`; with `typeName`, only a component of that type.
  static FieldRef Find(GameObject* object, std::string_view field, std::string_view typeName = {});

  bool valid() const { return m_field && m_component; }
  std::optional<nlohmann::json> Get() const;
  // Writes a value in the field's content form (assets by name); logs and returns false when refused.
  bool Set(const nlohmann::json& value) const;

  // Colours ([r, g, b, a]) and their alpha.
  std::optional<Color> GetColor() const;
  bool SetColor(Color c) const;

 private:
  WeakRef<Component> m_component;
  const FieldInfo* m_field = nullptr;
};

// Alpha of the object's colour field ("color" of its renderer); nullopt when it has none.
std::optional<float> GetAlpha(GameObject* object);
bool SetAlpha(GameObject* object, float alpha);

}  // namespace engine
