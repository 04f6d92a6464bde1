/*
 * Turns trigger contacts into the last two drive states of the adventure's car. Start subscribes
 * OnEnd to the object's own trigger and OnPreEnd to the optional one, and both pass the collider
 * through CarOf first. OnEnd also starts loading the garage, then stops the music and lets MS_Exp
 * give the badge and show the jar.
 */
#include "game/drive/finish_line.h"

#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "game/core/contact_relay.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

namespace {

// The car of the adventure when `other` is its own object (not a wheel or a decoration).
Car* CarOf(engine::Collider2D* other) {
  if (!other || !other->IsAlive()) return nullptr;
  auto* exp = dynamic_cast<MS_Exp*>(Mgr::Scene());
  Car* car = exp ? exp->car_.Get() : nullptr;
  return car && other->gameObject() == car->gameObject() ? car : nullptr;
}

}  // namespace

void FinishLine::Start() {
  // Looked up anew at each contact, so a handler called after this component is gone does nothing.
  engine::WeakRef<FinishLine> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe(
      [self](engine::GameObject*, engine::Collider2D* other) {
        if (FinishLine* d = self.Get()) d->OnEnd(other);
      });
  if (preEndTri_)
    Collider2DEvent::Get(preEndTri_.Get())
        ->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
          if (FinishLine* d = self.Get()) d->OnPreEnd(other);
        });
}

void FinishLine::OnPreEnd(engine::Collider2D* other) {
  if (Car* car = CarOf(other)) car->SetDriveState(Car::DriveState::PreArrived);
}

void FinishLine::OnEnd(engine::Collider2D* other) {
  Car* car = CarOf(other);
  if (!car) return;
  car->SetDriveState(Car::DriveState::Arrived);
  if (MgrLevel* level = Mgr::Level()) level->Load(kGarageScene, 4, LoadType::LoadingCacheStreamFadeInAsync);
  if (auto* exp = dynamic_cast<MS_Exp*>(Mgr::Scene())) {
    exp->EndBGAudio();
    exp->Finish();
  }
}

void RegisterFinishLine(engine::Registry& r) {
  // The registered names differ from the C++ ones: data that refers to this component has to use
  // these strings.
  r.Register<FinishLine>("Destnation").Field("_PreEndTri", &FinishLine::preEndTri_);
}

}  // namespace game
