// What renderers hand to the drawing pass: triangles in pixels, batched by texture.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_context.h"

namespace engine {

class Transform;

// The world → screen mapping of one camera, screen pixels from the top-left (SDL's).
struct CameraView {
  Vec3 position;
  Quat inverseRotation;
  float halfWidth = 1, halfHeight = 1;  // world units
  float pixelWidth = 1, pixelHeight = 1;

  Vec3 ToLocal(Vec3 world) const { return inverseRotation * (world - position); }
  SDL_FPoint ToPixel(Vec3 world) const {
    Vec3 l = ToLocal(world);
    return {(l.x + halfWidth) / (2 * halfWidth) * pixelWidth, (halfHeight - l.y) / (2 * halfHeight) * pixelHeight};
  }
};

// World placement of an object, computed once per draw instead of once per vertex.
struct ObjectPlacement {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();

  static ObjectPlacement Of(const Transform& t);
  Vec3 Apply(Vec3 local) const { return position + rotation * Vec3::Scale(scale, local); }
};

class DrawList final {
 public:
  DrawList(SDL_Renderer* renderer, std::shared_ptr<GpuContext> context)
      : m_renderer(renderer), m_context(std::move(context)) {}

  const std::shared_ptr<GpuContext>& context() const { return m_context; }
  // Triangles of one texture (null: vertex colours only); indices into `vertices`.
  // `texelExact`: every texel lands on exactly one whole pixel (see IsTexelExact).
  // Everything blends, so triangles whose every vertex is fully transparent are dropped.
  void Add(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
           bool texelExact = false);
  void Flush();
  // Triangles sent to the renderer since the list was made.
  int trianglesDrawn() const { return m_trianglesDrawn; }

  // A filtered texture samples texel centres alone where its texels land one to one on
  // whole pixels, so point sampling there draws the same picture. A software rasteriser
  // (headless runs) point-samples several times faster; a GPU gains nothing from it.
  bool pointSampleTexelExact = false;
  // Corners (bottom-left, bottom-right, top-right, top-left, in pixels) of a quad showing
  // a texel-aligned rectangle of texelsWide x texelsHigh texels, unrotated and unscaled
  // (mirroring allowed), with its corners on whole pixels.
  static bool IsTexelExact(const SDL_Vertex (&corners)[4], float texelsWide, float texelsHigh);

 private:
  SDL_Renderer* m_renderer;
  std::shared_ptr<GpuContext> m_context;
  SDL_Texture* m_texture = nullptr;
  bool m_pointSampled = false;  // the batch draws with point sampling whatever the texture's mode
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  int m_trianglesDrawn = 0;
};

inline SDL_Color ToSdlColor(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace engine
