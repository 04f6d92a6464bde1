#include "game/drive/smoke.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/particles/particle_system.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/drive/ms_exp.h"

namespace game {

void Smoke::Awake() {
  MgrScene* scene = Mgr::Scene();
  if (dynamic_cast<MS_Exp*>(scene)) {
    engine::ParticleSystem* particles = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!particles) return;
    // Held back while the car settles at the start.
    particles->Stop();
    engine::WeakRef<engine::ParticleSystem> weak = particles;
    if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(1, [weak] {
        if (engine::ParticleSystem* p = weak.Get()) p->Play();
      });
  } else if (scene && scene->TypeName() == "MS_NewCar") {
    // The garage, asked by the controller's registered type: driving knows no menu.
    engine::Engine::Current().Destroy(gameObject());
  }
}

void RegisterSmoke(engine::Registry& r) {
  r.Register<Smoke>("Smoke");
}

}  // namespace game
