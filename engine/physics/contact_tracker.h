// Filters and records contacts for the world. Box2D calls it during the step (and
// when fixtures go away); it only updates its own tables there. After the step
// Collect() turns the table into enter / stay / exit reports, which Deliver()
// hands to the behaviours once the world is free to change again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider2D;

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
 public:
  ContactTracker();

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // Gives a touching pair the running speed of its surfaces (see Collider2D::surfaceSpeed).
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  void SetIgnore(const Collider2D& a, const Collider2D& b, bool ignore);
  bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
  void ForgetCollider(const Collider2D& c);
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // Builds this step's reports from the pair table; the table is then up to date.
  void Collect();
  // Calls the behaviours. The world may change during the calls.
  void Deliver();
  bool enabled = true;  // off: nothing is recorded or delivered

  size_t touchingPairs() const;

 private:
  using Key = std::pair<uint64_t, uint64_t>;  // instance ids, lower first
  static Key MakeKey(const Collider2D& a, const Collider2D& b);
  // Trigger and solid contacts of one collider pair are separate pairs, so that a
  // collider switched between the two reports an exit of one and an enter of the other.
  static Key PairKey(const Collider2D& a, const Collider2D& b, bool trigger);

  struct Pair {
    WeakRef<Collider2D> a, b;  // a has the lower instance id
    Key key;
    int touching = 0;          // touching Box2D contacts (chains give several)
    bool reported = false;     // touching as of the last reports
    bool began = false;        // a contact began since the last reports
    bool trigger = false;
    Vec2 enterVelocity;        // b relative to a at first touch
    std::vector<b2Contact*> contacts;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Report {
    Kind kind;
    bool trigger;
    WeakRef<Collider2D> a, b;
    std::vector<ContactPoint2D> points;  // normals point from a to b
    Vec2 velocity;                       // b relative to a
  };

  Pair* FindOrAdd(Collider2D* ca, Collider2D* cb, bool trigger, bool add);
  void Snapshot(const Pair& p, Report& r) const;
  void DeliverSide(const Report& r, bool sideA);

  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
  };

  std::vector<Pair> m_pairs;                         // in order of first touch
  std::unordered_map<Key, size_t, KeyHash> m_index;  // pair → slot in m_pairs
  std::unordered_set<Key, KeyHash> m_ignored;        // ignored collider pairs
  uint32_t m_layerMask[32];
  // The behaviours on the collider's object and on its body's object.
  static const std::vector<WeakRef<Behaviour>>& Listeners(Collider2D& c, Rigidbody2D* body);

  std::vector<Report> m_reports;  // the first m_reportCount are this step's
  size_t m_reportCount = 0;
  Collision2D m_collision;  // reused so that its contact list keeps its storage
};

}  // namespace engine
