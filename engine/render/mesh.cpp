#include "engine/render/mesh.h"

namespace engine {

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds::Around({});
  Bounds b = Bounds::Around(vertices[0]);
  for (const Vec3& v : vertices) b.Encapsulate(v);
  return b;
}

std::string Mesh::Check() const {
  if (vertices.size() > kMaxVertices) return "more than " + std::to_string(kMaxVertices) + " vertices";
  if (!uv.empty() && uv.size() != vertices.size()) return "uv count differs from the vertex count";
  if (!colors.empty() && colors.size() != vertices.size()) return "colour count differs from the vertex count";
  if (triangles.size() % 3 != 0) return "triangle list is not a multiple of three";
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size())
      return "triangle index " + std::to_string(i) + " is out of range";
  return {};
}

}  // namespace engine
