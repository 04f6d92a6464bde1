/*
 * Each frame, parts that drift too far from their holder are put back at a shorter distance in the
 * same direction. Awake must run before Update, which reads the cached transform. BallTether adds
 * a single pass in Start that switches off collisions between balls.
 */
#include "game/props/tether.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace game {

void Tether::Awake() { m_Tra = &transform(); }

void Tether::Update() {
  const engine::Vec3 origin = m_Tra->position();
  for (auto& weak : tethers_) {
    engine::GameObject* part = weak.Get();
    if (!part) continue;
    engine::Transform& t = part->transform();
    if (engine::Vec2::Distance(t.position().xy(), origin.xy()) <= m_Limit) continue;
    const engine::Vec3 local = t.localPosition();
    // The limit is checked in world space, the pull is made in local space: with a return length
    // of 0.7, a part at local (3, 4, 0) goes to (0.42, 0.56, 0). At length 0 there is no direction
    // to keep.
    const float length = local.Length();
    if (length > 0) t.SetLocalPosition(local * (m_ReturnLength / length));
  }
}

void BallTether::Start() {
  std::vector<BallTether*> others;
  // Inactive balls count too, so one switched on later is already paired.
  engine::Engine::Current().ForEachObject([&](engine::GameObject* o) {
    if (o == gameObject()) return;
    for (BallTether* b : o->GetComponents<BallTether>()) others.push_back(b);
  }, /*includeInactive=*/true);
  const auto own = gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
  for (BallTether* other : others)
    for (engine::Collider2D* theirs : other->gameObject()->GetComponentsInChildren<engine::Collider2D>(true))
      for (engine::Collider2D* mine : own) engine::Physics2D::IgnoreCollision(mine, theirs, true);
}

void RegisterTether(engine::Registry& r) {
  r.Register<Tether>("Tether").Field("_Tethers", &Tether::tethers_).Needs({"_Tethers"});
}

void RegisterBallTether(engine::Registry& r) {
  r.Register<BallTether, Tether>("BallTether");
}

}  // namespace game
