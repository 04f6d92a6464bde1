/*
 * Records the shader name of the renderer's material, then looks that name up again and swaps in
 * the shader found.
 */
#include "game/core/custom_shader.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void ApplyCustomShader::Start() {
  m_Materials.clear();
  m_Shaders.clear();
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
    if (renderer->material) m_Materials.push_back(renderer->material);
  // A material without a shader still adds an entry, so index i means the same material in both
  // lists.
  for (auto& material : m_Materials) m_Shaders.push_back(material->shader ? material->shader->name : std::string());
  // A failed lookup keeps the material's present shader.
  for (size_t i = 0; i < m_Materials.size(); ++i)
    if (auto shader = engine::Shader::Find(m_Shaders[i])) m_Materials[i]->shader = shader;
}

void RegisterApplyCustomShader(engine::Registry& r) {
  r.Register<ApplyCustomShader>("ApplyCustomShader");
}

}  // namespace game
