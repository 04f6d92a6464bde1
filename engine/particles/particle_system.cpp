/*
 * Emits, moves and draws simple 2D particles. Update passes the frame time to Simulate, which
 * advances the emission cycle, fires bursts and the steady rate through Emit, then ages and moves
 * what is alive. Submit turns the surviving particles into one list of textured quads, and bounds
 * gives the box around them. Particles are stored either in world space or in the object's local
 * space, and emission, gravity, bounds and drawing must all agree on which. Stopping ends emission
 * only; particles already alive play out unless cleared.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr int kMaxBurst = 10000;
constexpr Vec2 kDefaultGravity{0, -9.81f};
}  // namespace

// Accepts [0.5, 20] or an object with time and count. Returns an error text, or an empty one on
// success; out is written only after all checks have passed.
std::string FieldCodec<ParticleBurst>::Read(ParticleBurst& out, const nlohmann::json& j, ReadContext&) {
  ParticleBurst b;
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number_integer()) {
    b.time = j[0].get<float>();
    b.count = j[1].get<int>();
  } else if (j.is_object() && j.contains("time") && j["time"].is_number() && j.contains("count") &&
             j["count"].is_number_integer()) {
    b.time = j["time"].get<float>();
    b.count = j["count"].get<int>();
  } else {
    return "expected a burst [time, count], found " + j.dump();
  }
  // Written as a negation so that a NaN time is refused as well.
  if (!(b.time >= 0) || b.count < 0 || b.count > kMaxBurst) return "a burst needs a time >= 0 and 0..10000 particles";
  out = b;
  return {};
}

// Returns a value in [0, 1): the top 24 bits fit a float exactly, so the largest result is
// 16777215 / 16777216. The state must not be 0, which these shifts would never leave; Awake
// therefore seeds from 1 upwards.
float ParticleSystem::NextFloat() {
  // xorshift32: cheap and repeatable from the run's seed.
  m_random ^= m_random << 13;
  m_random ^= m_random >> 17;
  m_random ^= m_random << 5;
  return static_cast<float>(m_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  Renderer::Awake();
  m_random = static_cast<uint32_t>(Random::Range(1, std::numeric_limits<int>::max()));
}

void ParticleSystem::Start() {
  // A Play or Stop called before Start sets m_started and takes precedence over playOnAwake.
  if (playOnAwake && !m_started) Play();
}

void ParticleSystem::Play() {
  m_started = true;
  // Does nothing while emission is running. Once a one-shot cycle has ended, it starts a new one
  // even if old particles are still alive.
  if (m_playing && m_emitting) return;
  m_playing = true;
  m_emitting = true;
  m_time = 0;
  m_emitClock = 0;
  m_rateEmitted = 0;
  // FireBursts leaves out its lower bound, so starting at -1 is what includes bursts at time 0.
  FireBursts(-1, 0);
}

void ParticleSystem::Stop(bool clear) {
  m_started = true;
  m_playing = false;
  m_emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
  count = std::clamp(count, 0, kMaxBurst);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  int cap = std::clamp(maxParticles, 0, kMaxParticlesLimit);
  // At the cap new particles are dropped; older ones are not replaced.
  if (static_cast<int>(m_particles.size()) >= cap) return;
  Vec2 pos, dir;
  switch (shape) {
    case ParticleShape::Point: {
      float a = NextFloat() * 2 * kPi;
      dir = {std::cos(a), std::sin(a)};
      break;
    }
    case ParticleShape::Circle: {
      float a = NextFloat() * 2 * kPi;
      dir = {std::cos(a), std::sin(a)};
      // The square root spreads particles evenly over the area: a quarter of the disc lies within
      // half the radius, and a random 0.25 gives exactly 0.5.
      pos = dir * (radius * std::sqrt(NextFloat()));
      break;
    }
    case ParticleShape::Cone: {
      // The angle is the spread to either side of straight up, in degrees: 30 gives directions
      // from -30 to 30. Particles start along a line of half-width radius.
      float a = (NextFloat() * 2 - 1) * angle * kDegToRad;
      dir = {-std::sin(a), std::cos(a)};
      pos = {(NextFloat() * 2 - 1) * radius, 0};
      break;
    }
  }
  Particle p{};
  float speed = Vary(startSpeed, speedVariation);
  // World particles take the object's transform once, here, and no longer follow it; local ones
  // are transformed again whenever they are drawn or measured.
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    Vec3 w = t.TransformPoint({pos.x, pos.y, 0});
    Vec3 d = t.TransformDirection({dir.x, dir.y, 0});
    p.x = w.x;
    p.y = w.y;
    p.z = w.z;
    p.vx = d.x * speed;
    p.vy = d.y * speed;
  } else {
    p.x = pos.x;
    p.y = pos.y;
    p.vx = dir.x * speed;
    p.vy = dir.y * speed;
  }
  // Kept above zero because Submit divides by it.
  p.lifetime = std::max(1e-3f, Vary(startLifetime, lifetimeVariation));
  p.size = Vary(startSize, sizeVariation);
  p.rotation = (NextFloat() - 0.5f) * startRotationRange;
  p.spin = (NextFloat() * 2 - 1) * rotationSpeed;
  // With 3 colours a random 0.5 gives 1.5 and so index 1. The min guards against the product
  // rounding up to the size of the list.
  p.color = randomColors.empty() ? startColor
                                 : randomColors[std::min(randomColors.size() - 1,
                                                         static_cast<size_t>(NextFloat() * randomColors.size()))];
  m_particles.push_back(p);
}

void ParticleSystem::FireBursts(double from, double to) {
  // Bursts whose time lies in (from, to] of the cycle.
  for (const ParticleBurst& b : bursts)
    if (b.time > from && b.time <= to && b.time < std::max(duration, 1e-3f)) Emit(b.count);
}

void ParticleSystem::Update() { Simulate(GameTime().deltaTime); }

void ParticleSystem::Simulate(float seconds) {
  // Also returns for NaN; a frame of no length changes nothing.
  if (!(seconds > 0)) return;
  const float cycle = std::max(duration, 1e-3f);
  if (m_emitting) {
    double left = seconds;
    while (left > 0 && m_emitting) {
      // A frame is cut at the end of the cycle: with duration 1, time 0.9 and a frame of 0.3, it
      // runs 0.1, restarts, then runs 0.2.
      double step = std::min(left, cycle - m_time);
      double from = m_time;
      m_time += step;
      m_emitClock += step;
      left -= step;
      FireBursts(from, m_time);
      // Counts what is due since the cycle began, so fractions carry over between frames: at 10
      // per second, 0.096 s gives 0 and 0.112 s gives 1. The small addend keeps a product just
      // under a whole number from losing a particle.
      int64_t due = static_cast<int64_t>(std::floor(std::max(0.0f, emissionRate) * m_emitClock + 1e-6));
      if (due > m_rateEmitted) {
        Emit(static_cast<int>(std::min<int64_t>(due - m_rateEmitted, kMaxBurst)));
        // Set to the full count even if Emit hit a limit, so particles that found no room are not
        // made up later.
        m_rateEmitted = due;
      }
      if (m_time >= cycle) {
        if (loop) {
          m_time = 0;
          m_emitClock = 0;
          m_rateEmitted = 0;
          FireBursts(-1, 0);
        } else {
          m_emitting = false;
        }
      }
    }
  }

  Vec2 g = kDefaultGravity;
  if (PhysicsWorld* world = PhysicsWorld::Find()) g = world->gravity();
  g = g * gravityModifier;
  if (simulationSpace == ParticleSpace::Local) {
    // Local particles move in the object's axes, so gravity is turned into them; otherwise it
    // would tilt with a rotated object.
    Vec3 local = transform().InverseTransformDirection({g.x, g.y, 0});
    g = local.xy();
  }
  const float dt = seconds;
  const float gx = g.x * dt, gy = g.y * dt;
  size_t n = m_particles.size();
  for (size_t i = 0; i < n;) {
    Particle& p = m_particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays where it is, so the particle moved in here is updated next.
      p = m_particles[--n];  // order does not matter: swap the last in
      continue;
    }
    p.vx += gx;
    p.vy += gy;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  m_particles.resize(n);
  // A one-shot system counts as playing until its last particle has gone.
  if (!m_emitting && m_particles.empty()) m_playing = false;
}

Bounds ParticleSystem::bounds() const {
  ObjectPlacement at = ObjectPlacement::Of(transform());
  if (m_particles.empty()) return Bounds::Around(at.position);
  const bool local = simulationSpace == ParticleSpace::Local;
  float maxSize = 0;
  auto place = [&](const Particle& p) { return local ? at.Apply({p.x, p.y, p.z}) : Vec3{p.x, p.y, p.z}; };
  Bounds b = Bounds::Around(place(m_particles.front()));
  for (const Particle& p : m_particles) {
    b.Encapsulate(place(p));
    maxSize = std::max(maxSize, p.size);
  }
  float scale = local ? std::max(std::abs(at.scale.x), std::abs(at.scale.y)) : 1.0f;
  // Half the diagonal of a square is about 0.707 of its side, so 0.75 covers any rotation with a
  // little to spare: size 2 gives 1.5 against 1.414.
  float pad = maxSize * scale * 0.75f;  // half the diagonal of the largest quad
  b.min = b.min - Vec3{pad, pad, 0};
  b.max = b.max + Vec3{pad, pad, 0};
  return b;
}

void ParticleSystem::Submit(DrawList& list, const CameraView& view) const {
  if (m_particles.empty()) return;
  SDL_Texture* gpu = nullptr;
  SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  if (sprite && sprite->texture) {
    gpu = sprite->texture->GpuTexture(list.context());
    // A sprite whose texture is not available on the GPU draws nothing, rather than plain squares.
    if (!gpu) return;
    const float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
    const Rect& r = sprite->rect;
    const float u0 = r.x / w, u1 = r.xMax() / w, vBottom = GpuV(r.y / h), vTop = GpuV(r.yMax() / h);
    uv[0] = {u0, vBottom};
    uv[1] = {u1, vBottom};
    uv[2] = {u1, vTop};
    uv[3] = {u0, vTop};
  }
  ObjectPlacement at = ObjectPlacement::Of(transform());
  const bool local = simulationSpace == ParticleSpace::Local;
  // Quads stay square by using the x scale alone; bounds takes the larger axis and so still
  // encloses them.
  const float scale = local ? std::abs(at.scale.x) : 1.0f;
  // Pixels per world unit along the screen axes, for building quads straight in pixels.
  const float ppuX = view.pixelWidth / (2 * view.halfWidth), ppuY = view.pixelHeight / (2 * view.halfHeight);
  m_vertices.resize(m_particles.size() * 4);
  m_indices.resize(m_particles.size() * 6);
  for (size_t i = 0; i < m_particles.size(); ++i) {
    const Particle& p = m_particles[i];
    Vec3 world = local ? at.Apply({p.x, p.y, p.z}) : Vec3{p.x, p.y, p.z};
    SDL_FPoint c = view.ToPixel(world);
    // Runs from 0 at birth towards 1; Simulate removes a particle once its age reaches its
    // lifetime.
    float t = p.age / p.lifetime;
    Color col = p.color;
    // endColor multiplies the particle's own colour and fades in from 1: an end alpha of 0 leaves
    // half the alpha at half the lifetime.
    if (colorOverLifetime)
      col = {col.r * Lerp(1, endColor.r, t), col.g * Lerp(1, endColor.g, t), col.b * Lerp(1, endColor.b, t),
             col.a * Lerp(1, endColor.a, t)};
    SDL_Color sc = ToSdlColor(col);
    float half = p.size * scale * 0.5f;
    float rad = p.rotation * kDegToRad;
    float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    // Corners (-1,-1), (1,-1), (1,1), (-1,1) rotated; screen y grows downwards.
    const float ox[4] = {-cs + sn, cs + sn, cs - sn, -cs - sn};
    const float oy[4] = {-sn - cs, sn - cs, sn + cs, -sn + cs};
    SDL_Vertex* v = &m_vertices[i * 4];
    for (int k = 0; k < 4; ++k) v[k] = {{c.x + ox[k] * ppuX, c.y - oy[k] * ppuY}, sc, uv[k]};
    // Four shared corners make two triangles, 0-1-2 and 0-2-3, offset by the particle's first
    // vertex: particle 2 starts at 8.
    int base = static_cast<int>(i * 4);
    int* idx = &m_indices[i * 6];
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base;
    idx[4] = base + 2;
    idx[5] = base + 3;
  }
  list.Add(gpu, m_vertices, m_indices);
}

}  // namespace engine
