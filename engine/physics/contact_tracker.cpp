/*
 * Keeps a table of touching collider pairs, fed by Box2D's contact callbacks during the step, and
 * turns it into calls on behaviours afterwards. BeginContact and EndContact count the contacts of
 * a pair, Collect compares that count with what was last reported to choose enter, stay or exit,
 * and Deliver passes each report to both sides. Collect has to run after the step and before
 * Deliver. Pairs are stored in instance id order, so velocities and normals are flipped wherever
 * Box2D's fixture order or the receiving side differs.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// The fixture's user data holds the collider's address; a fixture without one gives null, which
// ShouldCollide and the contact callbacks check for.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Velocity of B relative to A where they meet (at the bodies' centres for sensors).
Vec2 RelativeVelocity(b2Contact* c) {
  b2Body* a = c->GetFixtureA()->GetBody();
  b2Body* b = c->GetFixtureB()->GetBody();
  b2WorldManifold wm;
  b2Vec2 va = a->GetLinearVelocity(), vb = b->GetLinearVelocity();
  // A sensor contact has no manifold and so no meeting point; the plain difference of linear
  // velocities is used and spin is left out.
  if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
    b2Vec2 d = vb - va;
    return {d.x, d.y};
  }
  c->GetWorldManifold(&wm);
  int n = c->GetManifold()->pointCount;
  // Takes the velocities at the contact point, or midway between two, so that spin counts: a body
  // turning at 2 radians per second and touched 0.5 from its centre adds 1 unit per second there.
  if (n > 0) {
    b2Vec2 p = wm.points[0];
    if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
    va = a->GetLinearVelocityFromWorldPoint(p);
    vb = b->GetLinearVelocityFromWorldPoint(p);
  }
  b2Vec2 d = vb - va;
  return {d.x, d.y};
}

}  // namespace

// All bits set: every layer collides with every other until SetLayerCollision clears a pair.
ContactTracker::ContactTracker() {
  for (uint32_t& m : m_layerMask) m = 0xFFFFFFFFu;
}

// Gives the same key whichever way round the colliders come: ids 7 and 3 become {3, 7} in both
// orders.
ContactTracker::Key ContactTracker::MakeKey(const Collider2D& a, const Collider2D& b) {
  uint64_t ia = a.InstanceId(), ib = b.InstanceId();
  return ia < ib ? Key{ia, ib} : Key{ib, ia};
}

// Marks triggers in the top bit of the second id, which relies on instance ids staying below 2^63.
// The first id is left plain because other methods compare it with InstanceId to find the pair's
// order.
ContactTracker::Key ContactTracker::PairKey(const Collider2D& a, const Collider2D& b, bool trigger) {
  Key k = MakeKey(a, b);
  if (trigger) k.second |= 1ull << 63;
  return k;
}

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return true;
  if (!LayersCollide(a->gameObject()->layer(), b->gameObject()->layer())) return false;
  return m_ignored.empty() || !m_ignored.count(MakeKey(*a, *b));
}

// Uses the key without the trigger bit, so ignoring covers solid and trigger contacts alike. Only
// the table changes here; Box2D asks ShouldCollide when it creates a contact or refilters one.
void ContactTracker::SetIgnore(const Collider2D& a, const Collider2D& b, bool ignore) {
  if (ignore)
    m_ignored.insert(MakeKey(a, b));
  else
    m_ignored.erase(MakeKey(a, b));
}

bool ContactTracker::IsIgnored(const Collider2D& a, const Collider2D& b) const {
  return m_ignored.count(MakeKey(a, b)) > 0;
}

void ContactTracker::ForgetCollider(const Collider2D& c) {
  uint64_t id = c.InstanceId();
  // The id may be either half of a key, so the whole set is scanned.
  std::erase_if(m_ignored, [id](const Key& k) { return k.first == id || k.second == id; });
}

// Writes both masks to keep the relation symmetric: layers 2 and 5 change bit 5 of mask 2 and bit
// 2 of mask 5. Both must be 0 to 31, since they index the array and set the shift.
void ContactTracker::SetLayerCollision(int a, int b, bool collide) {
  if (collide) {
    m_layerMask[a] |= 1u << b;
    m_layerMask[b] |= 1u << a;
  } else {
    m_layerMask[a] &= ~(1u << b);
    m_layerMask[b] &= ~(1u << a);
  }
}

bool ContactTracker::LayersCollide(int a, int b) const {
  // Layers outside the mask collide with everything.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (m_layerMask[a] >> b) & 1u;
}

// Pairs that have parted stay in the table with a count of 0 until Collect, hence the test.
size_t ContactTracker::touchingPairs() const {
  size_t n = 0;
  for (const Pair& p : m_pairs)
    if (p.touching > 0) ++n;
  return n;
}

// The returned pointer goes into m_pairs and holds only until a pair is next added or removed.
// With add false, an unknown pair gives null.
ContactTracker::Pair* ContactTracker::FindOrAdd(Collider2D* ca, Collider2D* cb, bool trigger, bool add) {
  Key key = PairKey(*ca, *cb, trigger);
  auto it = m_index.find(key);
  if (it != m_index.end()) return &m_pairs[it->second];
  if (!add) return nullptr;
  Pair p;
  p.key = key;
  p.trigger = trigger;
  bool aFirst = ca->InstanceId() == key.first;
  p.a = aFirst ? ca : cb;
  p.b = aFirst ? cb : ca;
  // The index entry is made before the push, while size() is still the new pair's slot.
  m_index.emplace(key, m_pairs.size());
  m_pairs.push_back(std::move(p));
  return &m_pairs.back();
}

void ContactTracker::BeginContact(b2Contact* contact) {
  if (!enabled) return;
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  Pair* p = FindOrAdd(ca, cb, trigger, true);
  p->touching++;
  p->contacts.push_back(contact);
  // Taken at the first contact of a pair not yet reported, before the solver has reacted to it, so
  // it is the approach velocity; later contacts of the pair leave it alone.
  if (!p->began && !p->reported) {
    Vec2 v = RelativeVelocity(contact);
    p->enterVelocity = ca->InstanceId() == p->key.first ? v : -v;
  }
  // Stays set even if the contact ends before Collect, which is how a touch shorter than a step
  // still gets reported.
  p->began = true;
}

void ContactTracker::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Box2D's tangent runs clockwise round fixture A and anticlockwise round B, so the two
  // surfaces' clockwise speeds add up to the speed at which B is carried along A.
  const Collider2D* ca = ColliderOf(contact->GetFixtureA());
  const Collider2D* cb = ColliderOf(contact->GetFixtureB());
  // Speeds of 2 and 3 carry at 5, while 2 and -2 cancel out.
  const float speed = (ca ? ca->surfaceSpeed() : 0.0f) + (cb ? cb->surfaceSpeed() : 0.0f);
  contact->SetTangentSpeed(speed);  // also back to 0: Box2D keeps the last one set
}

// Box2D also calls this while destroying fixtures, so it only adjusts the table and leaves the
// exit to Collect.
void ContactTracker::EndContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  Pair* p = FindOrAdd(ca, cb, trigger, false);
  if (!p) return;
  auto it = std::find(p->contacts.begin(), p->contacts.end(), contact);
  // A contact that was never recorded must not lower the count, which has to match the length of
  // the contact list.
  if (it == p->contacts.end()) return;
  p->contacts.erase(it);
  p->touching--;
}

void ContactTracker::Snapshot(const Pair& p, Report& r) const {
  r.points.clear();
  r.velocity = {};
  // Points are gathered from all the contacts, but the velocity comes from the first. The stored
  // pointers hold only because EndContact takes a contact out before Box2D frees it.
  for (size_t k = 0; k < p.contacts.size(); ++k) {
    b2Contact* c = p.contacts[k];
    // Manifold normals point from fixture A to fixture B; reports use the pair's order.
    float flip = ColliderOf(c->GetFixtureA())->InstanceId() == p.key.first ? 1.0f : -1.0f;
    int n = p.trigger ? 0 : c->GetManifold()->pointCount;
    if (n == 0) {
      if (k == 0) r.velocity = RelativeVelocity(c) * flip;
      if (p.trigger) break;
      continue;
    }
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    if (k == 0) {
      b2Body* a = c->GetFixtureA()->GetBody();
      b2Body* b = c->GetFixtureB()->GetBody();
      b2Vec2 at = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
      b2Vec2 d = b->GetLinearVelocityFromWorldPoint(at) - a->GetLinearVelocityFromWorldPoint(at);
      r.velocity = Vec2{d.x, d.y} * flip;
    }
    for (int i = 0; i < n; ++i)
      r.points.push_back({{wm.points[i].x, wm.points[i].y}, {wm.normal.x * flip, wm.normal.y * flip}, wm.separations[i]});
  }
}

void ContactTracker::Collect() {
  m_reportCount = 0;
  // Switching off drops the table without sending exits for pairs still touching.
  if (!enabled) {
    m_pairs.clear();
    m_index.clear();
    return;
  }
  bool removed = false;
  for (Pair& p : m_pairs) {
    // A pair that parted and touched again within the step counts as still touching and gets a
    // stay.
    bool now = p.touching > 0;
    auto add = [&](Kind kind) {
      // Reports are kept from step to step so that their point lists keep their storage.
      if (m_reportCount == m_reports.size()) m_reports.emplace_back();
      Report& r = m_reports[m_reportCount++];
      r.kind = kind;
      r.trigger = p.trigger;
      r.a = p.a;
      r.b = p.b;
      r.points.clear();
      r.velocity = {};
      // An exit carries no points and zero velocity.
      if (kind != Kind::Exit) Snapshot(p, r);
      // Snapshot reads velocities as they are after the step; an enter reports the one from first
      // touch instead.
      if (kind == Kind::Enter) r.velocity = p.enterVelocity;
    };
    if (!p.reported && now) {
      add(Kind::Enter);
    } else if (p.reported && !now) {
      add(Kind::Exit);
    } else if (!p.reported && p.began) {
      add(Kind::Enter);  // touched and parted within one step
      add(Kind::Exit);
    } else if (p.reported && now) {
      add(Kind::Stay);
    }
    p.reported = now;
    p.began = false;
    if (!now) removed = true;
  }
  if (removed) {
    // Erasing shifts the later pairs down, so every slot in the index has to be worked out again.
    std::erase_if(m_pairs, [](const Pair& p) { return p.touching <= 0; });
    m_index.clear();
    for (size_t i = 0; i < m_pairs.size(); ++i) m_index.emplace(m_pairs[i].key, i);
  }
}

void ContactTracker::Deliver() {
  // Callbacks cannot start another step, so the reports stay put while they run.
  size_t count = m_reportCount;
  m_reportCount = 0;
  for (size_t i = 0; i < count; ++i) {
    DeliverSide(m_reports[i], true);
    DeliverSide(m_reports[i], false);
  }
}

// Returns the list cached on the collider while both objects' component counts and last ids are
// unchanged, and otherwise gathers it again: the collider's own object first, then its body's if
// that is a different, active object.
const std::vector<WeakRef<Behaviour>>& ContactTracker::Listeners(Collider2D& c, Rigidbody2D* body) {
  const GameObject* objects[2] = {c.gameObject(), nullptr};
  if (body && body->gameObject() != c.gameObject() && body->gameObject()->activeInHierarchy())
    objects[1] = body->gameObject();
  bool valid = c.m_listenersValid && c.m_listenersBodyObject == objects[1];
  for (int i = 0; i < 2 && valid; ++i) {
    size_t n = objects[i] ? objects[i]->components().size() : 0;
    uint64_t last = n ? objects[i]->components().back()->InstanceId() : 0;
    valid = n == c.m_listenersCount[i] && last == c.m_listenersLast[i];
  }
  if (valid) return c.m_listeners;
  c.m_listeners.clear();
  for (int i = 0; i < 2; ++i) {
    size_t n = objects[i] ? objects[i]->components().size() : 0;
    c.m_listenersCount[i] = n;
    c.m_listenersLast[i] = n ? objects[i]->components().back()->InstanceId() : 0;
    if (!objects[i]) continue;
    for (auto& comp : objects[i]->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->IsAlive()) c.m_listeners.push_back(b);
  }
  c.m_listenersBodyObject = objects[1];
  c.m_listenersValid = true;
  return c.m_listeners;
}

void ContactTracker::DeliverSide(const Report& r, bool sideA) {
  // A side whose collider is gone or whose object is inactive hears nothing. The other collider
  // may be null, and is passed on as null.
  Collider2D* mine = (sideA ? r.a : r.b).Get();
  if (!mine) return;
  GameObject* object = mine->gameObject();
  if (!object->activeInHierarchy()) return;
  Collider2D* other = (sideA ? r.b : r.a).Get();
  Rigidbody2D* myBody = mine->attachedRigidbody();

  // Only this call rebuilds the list, never a callback, so it holds still meanwhile;
  // a destroyed collider keeps its memory until the end of the frame.
  const std::vector<WeakRef<Behaviour>>& receivers = Listeners(*mine, myBody);

  if (r.trigger) {
    for (size_t i = 0; i < receivers.size(); ++i) {
      Behaviour* b = receivers[i].Get();
      if (!b) continue;
      Collider2D* o = (sideA ? r.b : r.a).Get();  // may die in an earlier callback
      if (r.kind == Kind::Enter)
        b->OnTriggerEnter2D(o);
      else if (r.kind == Kind::Stay)
        b->OnTriggerStay2D(o);
      else
        b->OnTriggerExit2D(o);
    }
  } else {
    // All receivers share this one object, and its contacts are cleared afterwards, so a callback
    // that wants them later must copy them.
    Collision2D& col = m_collision;
    col.collider = other;
    col.otherCollider = mine;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    col.otherRigidbody = myBody;
    col.gameObject = other ? other->gameObject() : nullptr;
    // Each side sees the other's motion relative to itself: with a at rest and b moving at (3, 0),
    // a gets (3, 0) and b gets (-3, 0).
    col.relativeVelocity = sideA ? r.velocity : -r.velocity;
    col.contacts.assign(r.points.begin(), r.points.end());
    // Side A's normals must point from B towards A.
    if (sideA)
      for (auto& cp : col.contacts) cp.normal = -cp.normal;
    for (size_t i = 0; i < receivers.size(); ++i) {
      Behaviour* b = receivers[i].Get();
      if (!b) continue;
      if (r.kind == Kind::Enter)
        b->OnCollisionEnter2D(col);
      else if (r.kind == Kind::Stay)
        b->OnCollisionStay2D(col);
      else
        b->OnCollisionExit2D(col);
    }
  }
  m_collision.contacts.clear();
}

}  // namespace engine
