/*
 * Switches the curtain's object on and off as its proxy comes into view and leaves it. Start
 * subscribes to the proxy, moves it out to the root and only then puts the curtain to sleep;
 * without a proxy the curtain simply stays active.
 */
#include "game/props/curtain.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/visibility_relay.h"

namespace game {

void Curtain::Start() {
  engine::GameObject* proxy = alpha_.Get();
  if (!proxy) return;
  engine::WeakRef<engine::GameObject> self = gameObject();
  VisibleEvent* relay = VisibleEvent::Get(proxy);
  relay->Event_BecameVisible.Subscribe([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(true);
  });
  relay->Event_BecameInvisible.Subscribe([self] {
    engine::Log::Info("OK");
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
  // At the root the proxy stays active while the curtain itself sleeps.
  proxy->transform().SetParent(nullptr, true);
  gameObject()->SetActive(false);
}

void RegisterCurtain(engine::Registry& r) {
  r.Register<Curtain>("Curtain").Field("_Alpha", &Curtain::alpha_).Needs({"_Alpha"});
}

}  // namespace game
