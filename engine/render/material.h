// How a mesh is drawn: a shader name, one texture and a colour.
// Materials load by name from resources/<name>.mat.json:
//   { "shader": "Unlit/Transparent", "texture": "Textures/Body", "color": [1, 1, 1, 1] }
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

// The drawing programs the engine knows; all of them draw textured, alpha-blended
// triangles. Found by name for code that asks for one.
class Shader final : public Asset {
 public:
  // "Sprites/Default", "Unlit/Transparent", "Unlit/Texture", "Unlit/Color"; null otherwise.
  static std::shared_ptr<Shader> Find(const std::string& name);
};

class Material final : public Asset {
 public:
  Material() = default;
  explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}

  std::shared_ptr<Shader> shader;
  std::shared_ptr<Texture> mainTexture;
  Color color = Color::White();
};

}  // namespace engine
