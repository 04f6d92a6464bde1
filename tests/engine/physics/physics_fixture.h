// Small worlds for the physics tests: an engine, helpers that build bodies, and a
// behaviour that counts the contact reports it hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace test {

using namespace engine;

// Gives each physics test its own engine, short builders that put bodies and colliders on named
// objects, and a behaviour that records contact callbacks. A test builds its objects through the
// helpers, calls Steps to advance the simulation, then reads positions, queries or the log. The
// log's counters and journal only grow, so a test interested in one phase has to compare with the
// values it saw before.
struct ContactLog final : Behaviour {
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  Collision2D lastCollision;
  Collider2D* lastTriggerOther = nullptr;
  bool lastExitOtherWasNull = false;
  // Holds enters and exits in the order they arrive, with a leading t for triggers. Stays are only
  // counted, so a long contact does not fill it.
  std::vector<std::string> journal;

  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisionEnter;
    lastCollision = c;
    journal.push_back("enter");
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    ++collisionStay;
    lastCollision = c;
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    ++collisionExit;
    lastCollision = c;
    // Shared with trigger exits: each later exit of either kind overwrites it.
    lastExitOtherWasNull = c.collider == nullptr;
    journal.push_back("exit");
  }
  void OnTriggerEnter2D(Collider2D* other) override {
    ++triggerEnter;
    lastTriggerOther = other;
    journal.push_back("tenter");
  }
  void OnTriggerStay2D(Collider2D* other) override {
    ++triggerStay;
    lastTriggerOther = other;
  }
  void OnTriggerExit2D(Collider2D* other) override {
    ++triggerExit;
    lastTriggerOther = other;
    lastExitOtherWasNull = other == nullptr;
    journal.push_back("texit");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  // One frame of exactly one physics step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  GameObject* Object(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    // Set after parenting and in world space, so pos is not an offset from the parent.
    o->transform().SetPosition(Vec3(pos));
    return o;
  }

  Rigidbody2D* Body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }

  BoxCollider2D* Box(GameObject* o, Vec2 size) {
    auto* c = o->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    return c;
  }

  CircleCollider2D* Circle(GameObject* o, float radius) {
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    return c;
  }

  // A static floor whose top is at y = 0.
  BoxCollider2D* Ground(float width = 40) {
    // A centre at -0.5 and a height of 1 put the top at 0. No body is added, which is what keeps
    // the floor static.
    GameObject* g = Object("Ground", {0, -0.5f});
    return Box(g, {width, 1});
  }

  Engine engine;
};

}  // namespace test
