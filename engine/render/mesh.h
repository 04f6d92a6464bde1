// A triangle mesh: positions, texture coordinates (v up), triangles, optional colours.
// Loaded by name from resources/<name>.mesh.json:
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...],
//     "colors": [[r, g, b, a], ...] }      (uv and colors optional, one per vertex)
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/geometry.h"

namespace engine {

class Mesh final : public Asset {
 public:
  static constexpr size_t kMaxVertices = 1 << 18;

  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<Color> colors;

  // Local bounds of the vertices (a point at the origin for an empty mesh).
  Bounds bounds() const;
  // "" when every index is in range and per-vertex lists match; the fault otherwise.
  std::string Check() const;
};

}  // namespace engine
