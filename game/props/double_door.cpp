/*
 * Opens two hinged leaves for a slow car by widening their joint limits, and shuts them by
 * narrowing the limits to zero. Start listens for objects in the door's trigger, OnCarNear lets
 * through only the car below the speed limit, and Open books Shut for later. m_OpenFlag is set for
 * the whole time between Open and Shut, and the trigger is ignored meanwhile.
 */
#include "game/props/double_door.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/machine_car.h"

namespace game {

namespace {

constexpr float kSlowSpeed = 8;
constexpr float kOpenSeconds = 6;

// Wakes the leaf as well, since a body asleep in the physics would not respond to its new limits.
// A missing joint is passed over, so one leaf can work without the other.
void SetLimits(engine::HingeJoint2D* joint, engine::JointAngleLimits2D limits) {
  if (!joint) return;
  joint->SetLimits(limits);
  if (auto* leaf = joint->attachedRigidbody()) leaf->WakeUp();
}

}  // namespace

engine::JointAngleLimits2D DoubleDoor::LeftOpenLimits() { return {0, 120}; }
engine::JointAngleLimits2D DoubleDoor::RightOpenLimits() { return {-120, 0}; }
engine::JointAngleLimits2D DoubleDoor::ShutLimits() { return {0, 0}; }

void DoubleDoor::Start() {
  m_MgrScene = Adventure();
  engine::WeakRef<DoubleDoor> self = this;
  auto near = [self](engine::GameObject*, engine::Collider2D* other) {
    if (DoubleDoor* door = self.Get(); door && other && other->IsAlive()) door->OnCarNear(other->gameObject());
  };
  Collider2DEvent* relay = Collider2DEvent::Get(gameObject());
  relay->Event_TriggerEnter2D.Subscribe(near);
  // Stay counts as well as enter, so a car that comes in too fast can still open the door by
  // slowing down inside the trigger: refused at 9, let in at 7.5.
  relay->Event_TriggerStay2D.Subscribe(near);
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(1, [self] {
      DoubleDoor* door = self.Get();
      if (!door) return;
      for (engine::HingeJoint2D* joint : {door->leftJoint_.Get(), door->rightJoint_.Get()}) {
        if (!joint) continue;
        for (auto& other : door->ignoreColliders_) machine::IgnoreColliders(joint->gameObject(), other.Get());
      }
    });
}

void DoubleDoor::OnCarNear(engine::GameObject* other) {
  if (m_OpenFlag) return;
  Car* car = CarByObject(m_MgrScene, other);
  // The length of the velocity has no direction, so the door opens from either side. A speed of
  // exactly 8 is too fast.
  if (car && car->m_Rigidbody && car->m_Rigidbody->velocity().Length() < kSlowSpeed) Open();
}

void DoubleDoor::Open() {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("door_open");
  m_OpenFlag = true;
  SetLimits(leftJoint_.Get(), LeftOpenLimits());
  SetLimits(rightJoint_.Get(), RightOpenLimits());
  engine::WeakRef<DoubleDoor> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(kOpenSeconds, [self] {
      if (DoubleDoor* door = self.Get()) door->Shut();
    });
}

void DoubleDoor::Shut() {
  SetLimits(leftJoint_.Get(), ShutLimits());
  SetLimits(rightJoint_.Get(), ShutLimits());
  // From now on the trigger counts again: a slow car still standing in it opens the door at its
  // next stay message.
  m_OpenFlag = false;
}

void RegisterDoubleDoor(engine::Registry& r) {
  r.Register<DoubleDoor>("DoubleDoor")
      .Field("_IgnoreColliders", &DoubleDoor::ignoreColliders_)
      .Field("_LeftJoint", &DoubleDoor::leftJoint_)
      .Field("_RightJoint", &DoubleDoor::rightJoint_)
      .Needs({"_LeftJoint", "_RightJoint"})
      .State("m_OpenFlag", &DoubleDoor::m_OpenFlag);
}

}  // namespace game
