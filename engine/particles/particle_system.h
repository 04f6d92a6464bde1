// Particles: small quads that a system emits from its object, moves by their own
// speed and gravity, fades and lets die. One system draws all of its particles in
// one batch, with one texture (its sprite; none draws plain coloured squares).
//
// Emission: `emissionRate` particles per second while emitting, plus `bursts` (a
// count at a time into each cycle of `duration` seconds). A looping system starts a
// new cycle after each `duration`; a one-shot one stops emitting after it and stops
// playing once its last particle has died. Stop() ends emission and leaves the
// living particles to finish; Clear() removes them at once.
//
// Shapes emit from the object: a point (every direction), a circle (from a disc of
// `radius`, outwards) or a cone around the object's local up axis (`angle` degrees to
// either side, from a base `radius` wide). In world space, particles stay where they
// were emitted when the object moves; in local space they move with it.
// Sizes and speeds are world units (per second); gravity is the physics gravity
// times `gravityModifier`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape { Point = 0, Circle = 1, Cone = 2 };
enum class ParticleSpace { Local = 0, World = 1 };

class ParticleSystem final : public Renderer {
 public:
  static constexpr int kMaxParticlesLimit = 100000;

  // Main
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 0.2f;
  // Fractions (0..1) by which each particle's value may fall short of the start value.
  float lifetimeVariation = 0;
  float speedVariation = 0;
  float sizeVariation = 0;
  Color startColor = Color::White();
  std::vector<Color> randomColors;  // when set, each particle takes one of them instead
  bool colorOverLifetime = false;   // fades from its start colour (times) endColor
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;
  float startRotationRange = 0;     // degrees; each particle starts within ±range/2
  float rotationSpeed = 0;          // degrees per second, each particle within ±
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  // Emission
  float emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  // Shape
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0.5f;
  float angle = 25;
  // Look
  std::shared_ptr<Sprite> sprite;

  void Play();
  void Stop(bool clear = false);
  void Clear();
  // Emits this many particles now (also while stopped).
  void Emit(int count);
  // Advances by `seconds` of game time (the system does this itself each frame).
  void Simulate(float seconds);

  bool isPlaying() const { return m_playing; }
  bool isEmitting() const { return m_emitting; }
  int particleCount() const { return static_cast<int>(m_particles.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(m_time); }

  Bounds bounds() const override;
  bool HasContent() const override { return !m_particles.empty(); }
  void Submit(DrawList& list, const CameraView& view) const override;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Particle {
    float x, y, z;     // in the simulation space
    float vx, vy;
    float age, lifetime;
    float size;
    float rotation, spin;  // degrees, degrees per second
    Color color;
  };
  float NextFloat();  // [0, 1)
  float Vary(float value, float variation) { return value * (1 - variation * NextFloat()); }
  void EmitOne();
  void FireBursts(double from, double to);

  std::vector<Particle> m_particles;
  mutable std::vector<SDL_Vertex> m_vertices;
  mutable std::vector<int> m_indices;
  double m_time = 0;        // into the current cycle
  double m_emitClock = 0;   // seconds of rate emission in the current cycle
  int64_t m_rateEmitted = 0;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_started = false;
  uint32_t m_random = 0x9E3779B9u;
};

template <>
struct FieldCodec<ParticleBurst> {
  // [time, count] or { "time": t, "count": n }
  static std::string Read(ParticleBurst& out, const nlohmann::json& j, ReadContext&);
  static nlohmann::json Write(const ParticleBurst& b) { return {b.time, b.count}; }
  static void Copy(const ParticleBurst& from, ParticleBurst& to, const RemapContext&) { to = from; }
};

}  // namespace engine
