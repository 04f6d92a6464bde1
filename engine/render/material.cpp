/*
 * Hands out one shared Shader per known name, made on first request and kept in a static map, so
 * repeated lookups return the same object; an unknown name gives null and is not stored.
 */
#include "engine/render/material.h"

#include <array>
#include <map>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  static const std::array<const char*, 4> kKnown = {"Sprites/Default", "Unlit/Transparent", "Unlit/Texture",
                                                    "Unlit/Color"};
  static std::map<std::string, std::shared_ptr<Shader>> shaders;
  if (auto it = shaders.find(name); it != shaders.end()) return it->second;
  for (const char* known : kKnown)
    if (name == known) {
      auto shader = std::make_shared<Shader>();
      shader->name = name;
      shaders[name] = shader;
      return shader;
    }
  return nullptr;
}

}  // namespace engine
