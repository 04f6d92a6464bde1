/*
 * Turns the mesh of the object's MeshFilter into pixel-space vertices for the draw list. Submit
 * relies on HasContent to rule out missing, empty or faulty meshes, then places, tints and
 * projects each vertex once; triangles share the results through their indices.
 */
#include "engine/render/mesh_renderer.h"

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

const Mesh* MeshRenderer::FilterMesh() const {
  auto* filter = gameObject()->GetComponent<MeshFilter>();
  return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

bool MeshRenderer::HasContent() const {
  const Mesh* mesh = FilterMesh();
  return mesh && !mesh->triangles.empty() && mesh->Check().empty();
}

Bounds MeshRenderer::bounds() const {
  ObjectPlacement at = ObjectPlacement::Of(transform());
  const Mesh* mesh = FilterMesh();
  if (!mesh || mesh->vertices.empty()) return Bounds::Around(at.position);
  Bounds local = mesh->bounds();
  Bounds b = Bounds::Around(at.Apply(local.min));
  // Rotation can push any corner outermost, so all eight are placed, corner 0 above. Bits of i
  // pick the maximum: 5 is binary 101, giving max x, min y, max z.
  for (int i = 1; i < 8; ++i)
    b.Encapsulate(at.Apply({i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                            i & 4 ? local.max.z : local.min.z}));
  return b;
}

void MeshRenderer::Submit(DrawList& list, const CameraView& view) const {
  if (!HasContent()) return;
  const Mesh& mesh = *FilterMesh();
  SDL_Texture* gpu = nullptr;
  Color tint = Color::White();
  if (material) {
    tint = material->color;
    if (material->mainTexture) gpu = material->mainTexture->GpuTexture(list.context());
  }
  ObjectPlacement at = ObjectPlacement::Of(transform());
  std::vector<SDL_Vertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    Color c = tint;
    if (!mesh.colors.empty()) {
      const Color& m = mesh.colors[i];
      // Tint and vertex colour multiply, alpha included: 0.5 and 0.5 give 0.25.
      c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }
    Vec2 uv = mesh.uv.empty() ? Vec2{} : mesh.uv[i];
    vertices[i] = {view.ToPixel(at.Apply(mesh.vertices[i])), ToSdlColor(c), {uv.x, GpuV(uv.y)}};
  }
  list.Add(gpu, vertices, mesh.triangles);
}

}  // namespace engine
