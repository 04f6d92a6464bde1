// A triangle mesh: positions, texture coordinates (v up), triangles, optional colours.
// Loaded by name from resources/<name>.mesh.json:
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...],
//     "colors": [[r, g, b, a], ...] }      (uv and colors optional, one per vertex)
// A mesh field in content names such a file, or holds the same object inline (a mesh that
// the content bake built for one object, such as a water body's).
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
  // Both are worked out once and kept, as the visibility pass asks every frame: whoever
  // changes the lists of a mesh that was already asked calls this afterwards.
  void MarkChanged() { m_known = false; }

 private:
  void Know() const;
  mutable bool m_known = false;
  mutable Bounds m_bounds;
  mutable std::string m_fault;
};

// A mesh from its JSON object; null with the reason in `error` when unusable.
std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& doc, std::string& error);
nlohmann::json MeshToJson(const Mesh& mesh);

// Mesh fields: a name loads resources/<name>.mesh.json, an object is the mesh itself.
// A mesh without a name is written out whole, so that what a bake writes reads back.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static std::string Read(std::shared_ptr<Mesh>& out, const nlohmann::json& j, ReadContext& ctx) {
    out = nullptr;
    std::string error;
    if (j.is_object()) {
      out = MeshFromJson(j, error);
      return error;
    }
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) return JsonTypeError("a mesh name or a mesh", j);
    out = std::dynamic_pointer_cast<Mesh>(ctx.LoadAsset(typeid(Mesh), j.get<std::string>(), error));
    if (!out && error.empty()) return WrongAssetKind(j.get<std::string>());
    return error;
  }
  static nlohmann::json Write(const std::shared_ptr<Mesh>& v) {
    if (!v) return nullptr;
    return v->name.empty() ? MeshToJson(*v) : nlohmann::json(v->name);
  }
  static void Copy(const std::shared_ptr<Mesh>& from, std::shared_ptr<Mesh>& to, const RemapContext&) { to = from; }
};

}  // namespace engine
