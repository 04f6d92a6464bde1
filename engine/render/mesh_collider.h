// A mesh that rays hit: the paint surface of a car body. Hits report the texture
// coordinate under the ray, interpolated from the triangle's vertex uv.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/geometry.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider;
class Transform;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Vec2 textureCoord;           // uv at the hit point (v up)
  Vec3 barycentricCoordinate;  // weights of the triangle's three vertices
  int triangleIndex = -1;
  MeshCollider* collider = nullptr;
  Transform* transform() const;
};

class MeshCollider final : public Behaviour {
 public:
  // The mesh to hit; the MeshFilter's mesh on the same object when left empty.
  std::shared_ptr<Mesh> sharedMesh;

  // Nearest hit of either face within maxDistance, in world space.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  const Mesh* HitMesh() const;
};

namespace Physics {

constexpr int kDefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"

// Nearest hit among the enabled mesh colliders on active objects of the masked layers.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers);

}  // namespace Physics
}  // namespace engine
