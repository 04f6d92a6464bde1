#include "engine/render/draw_list.h"

#include "engine/core/transform.h"

namespace engine {

ObjectPlacement ObjectPlacement::Of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

void DrawList::Add(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (texture != m_texture) {
    Flush();
    m_texture = texture;
  }
  int base = static_cast<int>(m_vertices.size());
  m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) m_indices.push_back(base + i);
}

void DrawList::Flush() {
  if (m_indices.empty()) return;
  // Untextured triangles blend by the renderer's draw mode, textured ones by the texture's.
  if (!m_texture) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                     m_indices.data(), static_cast<int>(m_indices.size()));
  m_vertices.clear();
  m_indices.clear();
}

}  // namespace engine
