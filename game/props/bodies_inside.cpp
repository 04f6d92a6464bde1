/*
 * Keeps one entry per rigidbody with a count of its colliders inside; Enter and Exit move the
 * count, and Dynamic drops destroyed bodies before listing the rest.
 */
#include "game/props/bodies_inside.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace game {

void BodiesInside::Enter(engine::Collider2D* collider) {
  engine::Rigidbody2D* body = collider && collider->IsAlive() ? collider->attachedRigidbody() : nullptr;
  if (!body) return;  // ground and scenery that stand on their own are never pushed
  for (Inside& in : m_Inside)
    if (in.body.Get() == body) {
      // A body in three pieces reaches 3 here, and only its third Exit removes it.
      ++in.colliders;
      return;
    }
  m_Inside.push_back({body, 1});
}

void BodiesInside::Exit(engine::Collider2D* collider) {
  engine::Rigidbody2D* body = collider && collider->IsAlive() ? collider->attachedRigidbody() : nullptr;
  for (auto in = m_Inside.begin(); in != m_Inside.end(); ++in)
    if (body && in->body.Get() == body) {
      if (--in->colliders <= 0) m_Inside.erase(in);
      return;
    }
}

std::vector<engine::Rigidbody2D*> BodiesInside::Dynamic() {
  // Must come first: the loop below dereferences body without a check.
  std::erase_if(m_Inside, [](const Inside& in) { return !in.body; });
  std::vector<engine::Rigidbody2D*> out;
  for (const Inside& in : m_Inside)
    if (in.body->bodyType() == engine::RigidbodyType2D::Dynamic && in.body->simulated()) out.push_back(in.body.Get());
  return out;
}

}  // namespace game
