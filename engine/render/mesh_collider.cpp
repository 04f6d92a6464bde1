/*
 * Answers ray queries against meshes placed in the world. Colliders enter a shared list when
 * enabled and leave it when disabled; Physics::Raycast walks that list and asks each eligible one
 * for its nearest triangle. Both levels shrink the allowed distance with each hit, so what remains
 * at the end is the nearest. A miss leaves the caller's `hit` untouched.
 */
#include "engine/render/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
std::vector<MeshCollider*>& Enabled() {
  static std::vector<MeshCollider*> colliders;
  return colliders;
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void MeshCollider::OnEnable() { Enabled().push_back(this); }

void MeshCollider::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The collider's own mesh wins over the filter's. The pointer is borrowed, and null means there is
// nothing to hit.
const Mesh* MeshCollider::HitMesh() const {
  if (sharedMesh) return sharedMesh.get();
  auto* filter = gameObject()->GetComponent<MeshFilter>();
  return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Mesh* mesh = HitMesh();
  // The loop below indexes vertices and uv without tests, so a faulty mesh counts as a miss.
  if (!mesh || !mesh->Check().empty()) return false;
  ObjectPlacement at = ObjectPlacement::Of(transform());
  bool found = false;
  float best = maxDistance;
  for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    const int i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1], i2 = mesh->triangles[t + 2];
    const Vec3 a = at.Apply(mesh->vertices[i0]), b = at.Apply(mesh->vertices[i1]), c = at.Apply(mesh->vertices[i2]);
    // Möller–Trumbore, both faces.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = Vec3::Cross(ray.direction, e2);
    const float det = Vec3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area; dividing by it would give useless numbers.
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vec3 s = ray.origin - a;
    const float u = Vec3::Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    const Vec3 q = Vec3::Cross(s, e1);
    const float v = Vec3::Dot(ray.direction, q) * inv;
    if (v < 0 || u + v > 1) continue;
    const float distance = Vec3::Dot(e2, q) * inv;
    // Hits behind the origin are dropped. One exactly at the limit counts, so of two equally near
    // triangles the later wins.
    if (distance < 0 || distance > best) continue;
    best = distance;
    found = true;
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    Vec3 n = Vec3::Cross(e1, e2);
    float len = n.Length();
    hit.normal = len > 0 ? n / len : Vec3{0, 0, -1};
    if (Vec3::Dot(hit.normal, ray.direction) > 0) hit.normal = -hit.normal;  // the face the ray met
    // Weights of a, b and c, which add up to 1: u = 0.25 and v = 0.5 give 0.25, 0.25, 0.5.
    hit.barycentricCoordinate = {1 - u - v, u, v};
    hit.triangleIndex = static_cast<int>(t / 3);
    if (!mesh->uv.empty()) {
      Vec2 uv0 = mesh->uv[i0], uv1 = mesh->uv[i1], uv2 = mesh->uv[i2];
      hit.textureCoord = uv0 * (1 - u - v) + uv1 * u + uv2 * v;
    } else {
      hit.textureCoord = {};
    }
    hit.collider = const_cast<MeshCollider*>(this);
  }
  return found;
}

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool found = false;
  float best = maxDistance;
  std::vector<MeshCollider*> colliders = Enabled();
  for (MeshCollider* c : colliders) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    int layer = c->gameObject()->layer();
    // The shift binds before the &, so this tests the layer's own bit; the default mask has bit 2
    // clear and skips layer 2.
    if (!(layerMask >> layer & 1)) continue;
    RaycastHit candidate;
    // Passing `best` means a later collider succeeds only if it is no farther than the hit already
    // held.
    if (c->Raycast(ray, candidate, best)) {
      hit = candidate;
      best = candidate.distance;
      found = true;
    }
  }
  return found;
}

}  // namespace Physics
}  // namespace engine
