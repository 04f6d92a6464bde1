/*
 * Lets the car eat a coin. Start reports the coin to the adventure as placed and listens on the
 * `_Money` trigger; when the car enters it, OnEnter reports the coin as eaten and starts "BeEat".
 * The "End" message from that animation then destroys the object this behaviour sits on.
 */
#include "game/props/coin.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Coin::Awake() {
  OnMessage("End", [this](const engine::MessageArg&) { End(); });
}

void Coin::Start() {
  if (MS_Exp* exp = Adventure()) exp->CoinPlaced();
  engine::GameObject* money = money_.Get();
  if (!money) return;
  engine::WeakRef<Coin> self = this;
  // The relay may outlive the coin, so the listener holds it weakly and does nothing once it is
  // gone.
  Collider2DEvent::Get(money)->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (Coin* c = self.Get()) c->OnEnter(other);
  });
}

void Coin::OnEnter(engine::Collider2D* other) {
  Car* car = CarByCollider(Adventure(), other);
  engine::GameObject* money = money_.Get();
  // Nothing is counted or played until both the car and the coin's object are known.
  if (!car || !money) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("coin_magic");
  car->Happy();
  if (MS_Exp* exp = Adventure()) exp->CoinEaten();
  if (auto* animator = money->GetComponent<engine::Animator>()) animator->Play("BeEat");
  // Off at once, so the coin is eaten only once.
  if (auto* collider = money->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

void Coin::End() { engine::Destroy(gameObject()); }

void RegisterCoin(engine::Registry& r) {
  r.Register<Coin>("Coin").Field("_Money", &Coin::money_).Needs({"_Money"});
}

}  // namespace game
