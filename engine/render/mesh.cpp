/*
 * Computes a mesh's bounds and first structural fault on demand, and converts meshes to and from
 * JSON. Bounds and fault are worked out together on the first request and kept, so both describe
 * the lists as they stood then. Reading fills every list before asking for the fault, and hands
 * out a mesh only when there is none. Writing does no such check.
 */
#include "engine/render/mesh.h"

namespace engine {

namespace {

// Starts from the first vertex, not the origin: x values 2 and 5 give 2..5, where a zero box would
// give 0..5. No vertices give a zero-size box at the origin.
Bounds BoundsOf(const std::vector<Vec3>& vertices) {
  if (vertices.empty()) return Bounds::Around({});
  Bounds b = Bounds::Around(vertices[0]);
  for (const Vec3& v : vertices) b.Encapsulate(v);
  return b;
}

// Returns the first fault found, or an empty string. Empty uv and colour lists pass, as both are
// optional; otherwise they need one entry per vertex. With 4 vertices, indices 0 to 3 are valid.
std::string FaultOf(const Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  if (n > Mesh::kMaxVertices) return "more than " + std::to_string(Mesh::kMaxVertices) + " vertices";
  if (!mesh.uv.empty() && mesh.uv.size() != n) return "uv count differs from the vertex count";
  if (!mesh.colors.empty() && mesh.colors.size() != n) return "colour count differs from the vertex count";
  if (mesh.triangles.size() % 3 != 0) return "triangle list is not a multiple of three";
  for (int i : mesh.triangles)
    if (i < 0 || static_cast<size_t>(i) >= n) return "triangle index " + std::to_string(i) + " is out of range";
  return {};
}

}  // namespace

void Mesh::Know() const {
  // While this flag is set, changes to the lists show in neither the bounds nor the fault.
  if (m_known) return;
  m_bounds = BoundsOf(vertices);
  m_fault = FaultOf(*this);
  m_known = true;
}

Bounds Mesh::bounds() const {
  Know();
  return m_bounds;
}

std::string Mesh::Check() const {
  Know();
  return m_fault;
}

namespace {

// The length must match exactly. On failure `out` may be partly written, so callers drop it.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& doc, std::string& error) {
  auto list = [&](const char* key) -> const nlohmann::json* {
    // Looking up an absent key in a const JSON object is undefined, hence the test first.
    if (!doc.is_object() || !doc.contains(key)) return nullptr;
    return &doc[key];
  };
  const nlohmann::json* vertices = list("vertices");
  const nlohmann::json* triangles = list("triangles");
  if (!vertices || !vertices->is_array() || !triangles || !triangles->is_array() ||
      vertices->size() > Mesh::kMaxVertices || triangles->size() > Mesh::kMaxVertices * 6) {
    error = "needs \"vertices\" and \"triangles\" lists";
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.reserve(vertices->size());
  for (auto& v : *vertices) {
    float p[3] = {0, 0, 0};
    if (!ReadNumbers(v, p, 3)) {
      error = "a vertex is not [x, y, z]";
      return nullptr;
    }
    mesh->vertices.push_back({p[0], p[1], p[2]});
  }
  mesh->triangles.reserve(triangles->size());
  for (auto& t : *triangles) {
    if (!t.is_number_integer()) {
      error = "a triangle index is not a whole number";
      return nullptr;
    }
    mesh->triangles.push_back(t.get<int>());
  }
  // A uv value that is no list or is too long is skipped without an error, but a malformed entry
  // rejects the mesh. Colours follow the same rule.
  if (auto* uv = list("uv"); uv && uv->is_array() && uv->size() <= Mesh::kMaxVertices) {
    for (auto& v : *uv) {
      float p[2];
      if (!ReadNumbers(v, p, 2)) {
        error = "a uv is not [u, v]";
        return nullptr;
      }
      mesh->uv.push_back({p[0], p[1]});
    }
  }
  if (auto* colors = list("colors"); colors && colors->is_array() && colors->size() <= Mesh::kMaxVertices) {
    for (auto& c : *colors) {
      float p[4];
      if (!ReadNumbers(c, p, 4)) {
        error = "a colour is not [r, g, b, a]";
        return nullptr;
      }
      mesh->colors.push_back({p[0], p[1], p[2], p[3]});
    }
  }
  // Counts and index ranges can be judged only now, with all lists filled.
  if (std::string fault = mesh->Check(); !fault.empty()) {
    error = fault;
    return nullptr;
  }
  return mesh;
}

nlohmann::json MeshToJson(const Mesh& mesh) {
  nlohmann::json doc = nlohmann::json::object();
  nlohmann::json& vertices = doc["vertices"] = nlohmann::json::array();
  for (const Vec3& v : mesh.vertices) vertices.push_back({v.x, v.y, v.z});
  // Empty optional lists are left out, which reads back as empty.
  if (!mesh.uv.empty()) {
    nlohmann::json& uv = doc["uv"] = nlohmann::json::array();
    for (const Vec2& t : mesh.uv) uv.push_back({t.x, t.y});
  }
  doc["triangles"] = mesh.triangles;
  if (!mesh.colors.empty()) {
    nlohmann::json& colors = doc["colors"] = nlohmann::json::array();
    for (const Color& c : mesh.colors) colors.push_back({c.r, c.g, c.b, c.a});
  }
  return doc;
}

}  // namespace engine
