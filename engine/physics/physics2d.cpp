/*
 * Passes the game's physics calls on to the current engine's PhysicsWorld, which Get() creates on
 * first use. The world takes colliders by reference, so null pointers are stopped here; layer
 * numbers are checked in the world.
 */
#include "engine/physics/physics2d.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine::Physics2D {

std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask, hitTriggers);
}

Collider2D* OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().OverlapPoint(point, layerMask, hitTriggers);
}

int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().OverlapPointAll(point, out, layerMask, hitTriggers);
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().OverlapCircle(center, radius, layerMask, hitTriggers);
}

void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  // A destroyed collider can still be pointed to, so it is turned away like null, before the world
  // records a pair for it.
  if (!a || !b || !a->IsAlive() || !b->IsAlive()) return;
  PhysicsWorld::Get().IgnoreCollision(*a, *b, ignore);
}

bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  // Null counts as not ignored. Unlike the setter, this does not ask whether the colliders are
  // alive.
  if (!a || !b) return false;
  return PhysicsWorld::Get().GetIgnoreCollision(*a, *b);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) { return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB); }

Vec2 gravity() { return PhysicsWorld::Get().gravity(); }
void SetGravity(Vec2 g) { PhysicsWorld::Get().SetGravity(g); }

}  // namespace engine::Physics2D
