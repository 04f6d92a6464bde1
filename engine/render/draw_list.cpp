/*
 * Gathers triangles into one batch so that SDL gets few draw calls. Add appends while texture and
 * sampling stay the same and calls Flush first when either changes, which keeps the drawing order.
 * The last batch stays queued until Flush runs again.
 */
#include "engine/render/draw_list.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ObjectPlacement ObjectPlacement::Of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

void DrawList::Add(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   bool texelExact) {
  bool seen = false;
  // A piece whose vertices all have alpha 0 is dropped before it can break the current batch; one
  // without vertices goes the same way.
  for (const SDL_Vertex& v : vertices) seen = seen || v.color.a != 0;
  if (!seen) return;
  const bool pointSampled = texture && texelExact && pointSampleTexelExact;
  if (texture != m_texture || pointSampled != m_pointSampled) {
    Flush();
    m_texture = texture;
    m_pointSampled = pointSampled;
  }
  int base = static_cast<int>(m_vertices.size());
  m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
  // Incoming indices count from the piece's own first vertex: with 4 vertices already held, 0, 1,
  // 2 become 4, 5, 6.
  for (int i : indices) m_indices.push_back(base + i);
}

void DrawList::Flush() {
  if (m_indices.empty()) return;
  // Untextured triangles blend by the renderer's draw mode, textured ones by the texture's.
  if (!m_texture) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  // A texture already set to nearest is left alone, which also avoids the forced renderer flush
  // below.
  const bool switchMode =
      m_pointSampled && SDL_GetTextureScaleMode(m_texture, &mode) == 0 && mode != SDL_ScaleModeNearest;
  if (switchMode) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
  SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                     m_indices.data(), static_cast<int>(m_indices.size()));
  m_trianglesDrawn += static_cast<int>(m_indices.size() / 3);
  if (switchMode) {
    // A batching renderer draws later: these triangles must be drawn before the mode returns.
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureScaleMode(m_texture, mode);
  }
  m_vertices.clear();
  m_indices.clear();
}

// Corners run bottom-left, bottom-right, top-right, top-left. A 64x32 picture covering 64x32
// pixels from (10, 50) passes; moved to (10.5, 50) it fails. Sizes are compared without sign, so
// mirrored quads pass too.
bool DrawList::IsTexelExact(const SDL_Vertex (&corners)[4], float texelsWide, float texelsHigh) {
  constexpr float kSlack = 1e-3f;  // pixels: far below what a filtered sample could show
  auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
  auto whole = [&](float a) { return same(a, std::round(a)); };
  const SDL_FPoint &bl = corners[0].position, &br = corners[1].position, &tr = corners[2].position,
                   &tl = corners[3].position;
  return same(bl.y, br.y) && same(tl.y, tr.y) && same(bl.x, tl.x) && same(br.x, tr.x) &&
         same(std::abs(br.x - bl.x), texelsWide) && same(std::abs(bl.y - tl.y), texelsHigh) && whole(bl.x) &&
         whole(bl.y) && whole(texelsWide) && whole(texelsHigh);
}

}  // namespace engine
