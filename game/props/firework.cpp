/*
 * Sets off a group of particle systems with a sound whenever the car enters the trigger. Start
 * gathers the systems and subscribes; OnEnter keeps no record of earlier visits, so each new entry
 * plays them again.
 */
#include "game/props/firework.h"

#include "engine/core/registry.h"
#include "engine/particles/particle_system.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"

namespace game {

void Firework::Start() {
  m_MgrScene = Adventure();
  m_Particles.clear();
  // The `true` takes in systems on inactive children too.
  for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // Without looping, each Play gives one run that ends by itself.
    p->loop = false;
    m_Particles.emplace_back(p);
  }
  engine::WeakRef<Firework> self = this;
  Collider2DEvent::Get(gameObject())->Event_TriggerEnter2D.Subscribe([self](engine::GameObject*, engine::Collider2D* other) {
    if (Firework* f = self.Get()) f->OnEnter(other);
  });
}

void Firework::OnEnter(engine::Collider2D* other) {
  if (!CarByCollider(m_MgrScene, other)) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->RandomPlay({"fireworks_1", "fireworks_2", "fireworks_3"});
  for (auto& weak : m_Particles)
    if (engine::ParticleSystem* p = weak.Get()) p->Play();
}

void RegisterFirework(engine::Registry& r) {
  r.Register<Firework>("Firework")
      .State("m_Particles", [](const Firework& f) { return static_cast<int>(f.m_Particles.size()); })
      .State("m_MgrScene", [](const Firework& f) { return engine::ObjectOf(f.m_MgrScene); });
}

}  // namespace game
