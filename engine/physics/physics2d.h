// Game-facing physics calls of the current engine's world: ray casts, overlaps,
// collision switches and gravity. Layer masks have bit n set for layer n.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;

namespace Physics2D {

constexpr int kAllLayers = ~0;
// Every layer but "Ignore Raycast" (layer 2).
constexpr int kDefaultRaycastLayers = ~(1 << 2);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Nearest hit along the ray; casts longer than 100000 units stop there. Rays that
// start inside a collider do not hit it. Triggers only when `hitTriggers`.
std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                    int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
// A collider containing the point, or null.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
// Every collider containing the point, appended to `out` in no particular order; returns how many.
int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask = kDefaultRaycastLayers,
                    bool hitTriggers = false);
// A collider overlapping the circle, or null.
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

// Contacts between the two colliders off (or back on). Takes effect on a touching
// pair at the next step, which then reports its exit (or its new enter).
void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

Vec2 gravity();
void SetGravity(Vec2 gravity);

}  // namespace Physics2D
}  // namespace engine
