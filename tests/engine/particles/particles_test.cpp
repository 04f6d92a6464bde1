// Particles give every splash, spray and confetti its life: how many there are, how
// long they live, and how stopping and clearing differ.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"

namespace {

class Particles : public ::testing::Test {
 protected:
  engine::ParticleSystem* Make() {
    auto* ps = engine::GameObject::Create("Effect")->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 10;
    ps->emissionRate = 0;
    return ps;
  }
  // Advances in frame-sized steps, as the engine would.
  static void Run(engine::ParticleSystem* ps, float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) ps->Simulate(1.0f / 60);
  }
  engine::Engine engine;
};

TEST_F(Particles, TheRateEmitsThatManyParticlesPerSecond) {
  struct Case {
    float rate, seconds;
    int expected;
  };
  for (Case c : {Case{10, 1, 10}, Case{30, 0.5f, 15}, Case{7, 2, 14}, Case{0, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.seconds << " s");
    engine::ParticleSystem* ps = Make();
    ps->emissionRate = c.rate;
    ps->Play();
    Run(ps, c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected);
    engine::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  engine::ParticleSystem* ps = Make();
  ps->startLifetime = 0.5f;
  ps->loop = false;
  ps->duration = 1;
  ps->bursts = {{0, 20}};
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 20);
  Run(ps, 0.45f);
  EXPECT_EQ(ps->particleCount(), 20);
  Run(ps, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());  // still within its one second
  Run(ps, 0.5f);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, BurstsFireOncePerCycleAtTheirTime) {
  engine::ParticleSystem* ps = Make();
  ps->duration = 1;
  ps->bursts = {{0, 5}, {0.5f, 3}};
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 5);
  Run(ps, 0.45f);
  EXPECT_EQ(ps->particleCount(), 5);
  Run(ps, 0.1f);
  EXPECT_EQ(ps->particleCount(), 8);
  Run(ps, 0.5f);  // a new cycle: its burst at 0
  EXPECT_EQ(ps->particleCount(), 13);
  ps->loop = false;
  Run(ps, 2);
  EXPECT_EQ(ps->particleCount(), 16);  // the half-second burst of the last cycle, no more
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(Particles, StopLetsTheLivingFinishButClearTakesThemAtOnce) {
  engine::ParticleSystem* ps = Make();
  ps->emissionRate = 60;
  ps->startLifetime = 1;
  ps->Play();
  Run(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Run(ps, 0.25f);
  EXPECT_EQ(ps->particleCount(), 30);  // none new, none dead yet
  Run(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 15);  // the older half has died
  ps->Play();
  Run(ps, 0.5f);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting());  // clearing does not stop emission
  Run(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop(/*clear=*/true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
  engine::ParticleSystem* ps = Make();
  ps->maxParticles = 25;
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(Particles, GravityPullsAndWorldSpaceParticlesStayBehindAMovingEmitter) {
  engine::ParticleSystem* ps = Make();
  ps->startSpeed = 0;
  ps->shape = engine::ParticleShape::Point;
  ps->gravityModifier = 1;
  ps->simulationSpace = engine::ParticleSpace::World;
  ps->Emit(1);
  ps->transform().SetPosition({5, 0, 0});
  Run(ps, 1);
  engine::Bounds b = ps->bounds();
  EXPECT_NEAR(b.center().x, 0, 1e-3f);      // left where it was born
  EXPECT_NEAR(b.center().y, -4.98f, 0.1f);  // about g/2 after one second

  engine::ParticleSystem* local = Make();
  local->startSpeed = 0;
  local->shape = engine::ParticleShape::Point;
  local->Emit(1);
  local->transform().SetPosition({-3, 2, 0});
  EXPECT_NEAR(local->bounds().center().x, -3, 1e-3f);  // moves with its object
  EXPECT_NEAR(local->bounds().center().y, 2, 1e-3f);
}

TEST_F(Particles, PlayOnAwakeStartsWithTheFirstFrame) {
  auto* ps = engine::GameObject::Create("Smoke")->AddComponent<engine::ParticleSystem>();
  ps->bursts = {{0, 4}};
  EXPECT_FALSE(ps->isPlaying());
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GE(ps->particleCount(), 4);
}

}  // namespace
