/*
 * Ends the drive when the adventure's car enters a trigger. Start subscribes to the object's own
 * trigger and, if one is set, to a second one before it; CarOf filters their contacts, so that
 * other bodies do nothing. The second trigger only moves the car to PreArrived, while the object's
 * own sets Arrived, asks for the "newcar" scene, ends the music and finishes the adventure.
 */
#include "game/drive/destnation.h"

#include "engine/physics/collider2d.h"
#include "game/core/app.h"
#include "game/core/mgr_level.h"
#include "game/core/relays.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"

namespace game {

namespace {

// The car of the adventure when `other` is its own object (not a wheel or a decoration).
Car* CarOf(engine::Collider2D* other) {
  if (!other || !other->IsAlive()) return nullptr;
  auto* exp = dynamic_cast<MS_Exp*>(App::MgrScene());
  // Null in any scene that is not an adventure, so contacts there are ignored.
  Car* car = exp ? exp->_Car.Get() : nullptr;
  return car && other->gameObject() == car->gameObject() ? car : nullptr;
}

}  // namespace

void Destnation::Start() {
  // The handlers hold a weak reference, as the subscription may outlive this component.
  engine::WeakRef<Destnation> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe(
      [self](engine::GameObject*, engine::Collider2D* other) {
        if (Destnation* d = self.Get()) d->OnEnd(other);
      });
  if (_PreEndTri)
    Collider2DEvent::Get(_PreEndTri.Get())
        ->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
          if (Destnation* d = self.Get()) d->OnPreEnd(other);
        });
}

void Destnation::OnPreEnd(engine::Collider2D* other) {
  if (Car* car = CarOf(other)) car->_DriveState(Car::DriveState::PreArrived);
}

void Destnation::OnEnd(engine::Collider2D* other) {
  Car* car = CarOf(other);
  if (!car) return;
  car->_DriveState(Car::DriveState::Arrived);
  if (MgrLevel* level = App::MgrLevel()) level->Load("newcar", 4, LoadType::LoadingCacheStreamFadeInAsync);
  if (auto* exp = dynamic_cast<MS_Exp*>(App::MgrScene())) {
    exp->EndBGAudio();
    exp->Finish();
  }
}

}  // namespace game
