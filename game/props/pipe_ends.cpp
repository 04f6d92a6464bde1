/*
 * Switches a water between its Animation and Interaction types as the car's body collider passes
 * two triggers. The entrance acts when the body comes in, the exit when it goes out, and neither
 * knows of the other. They meet only in the water they refer to, so both ends of a pipe must name
 * the same one.
 */
#include "game/props/pipe_ends.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/water.h"

namespace game {

namespace {

// The collider belongs to the car's body-collider object.
bool IsCarBody(const engine::WeakRef<MS_Exp>& scene, engine::Collider2D* other) {
  // Compares objects, not colliders, so other parts of the car do not count unless they sit on the
  // body-collider object itself.
  Car* car = CarOf(scene);
  return car && other && other->IsAlive() && car->bodyCollider_ && other->gameObject() == car->bodyCollider_.Get();
}

}  // namespace

void PipeEntrance::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<PipeEntrance> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (PipeEntrance* p = self.Get()) p->OnEnter(other);
  });
}

void PipeEntrance::OnEnter(engine::Collider2D* other) {
  if (water_ && IsCarBody(m_MgrScene, other)) water_->type_ = Water::Type::Animation;
}

void PipeExit::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<PipeExit> self = this;
  // Listens for leaving, not entering: the water stays scenery until the body no longer touches
  // the exit trigger.
  Collider2DEvent::Get(gameObject())->Event_TriggerExit2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (PipeExit* p = self.Get()) p->OnLeave(other);
  });
}

void PipeExit::OnLeave(engine::Collider2D* other) {
  if (water_ && IsCarBody(m_MgrScene, other)) water_->type_ = Water::Type::Interaction;
}

void RegisterPipeEntrance(engine::Registry& r) {
  r.Register<PipeEntrance>("PipeEntrance").Field("_Water", &PipeEntrance::water_).Needs({"_Water"});
}

void RegisterPipeExit(engine::Registry& r) {
  r.Register<PipeExit>("PipeExit").Field("_Water", &PipeExit::water_).Needs({"_Water"});
}

}  // namespace game
