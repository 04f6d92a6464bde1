#include "game/props/water.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/core/app.h"
#include "game/props/floating_object.h"
#include "game/props/water_detector.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kTriggerName = "Trigger";
constexpr engine::Color kBedShade{0.62f, 0.7f, 0.86f, 1.0f};
constexpr const char* kSurfaceName = "Surface";
constexpr engine::Color kSurfaceLine{0.86f, 0.95f, 1.0f, 0.8f};  // foam white, fading downwards

std::shared_ptr<engine::Material> FlatMaterial(engine::Color color) {
  auto texture = std::make_shared<engine::Texture>(1, 1, /*streaming=*/false);
  texture->SetPixel(0, 0, color);
  texture->Apply();
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  material->mainTexture = texture;
  return material;
}

template <typename C>
C* Ensure(engine::GameObject* o) {
  if (auto* c = o->GetComponent<C>()) return c;
  return o->AddComponent<C>();
}

// A node index from a fractional one, rounded half to even and held inside [0, count]:
// a camera far away must not turn into an index far away (or an overflowing one).
int NodeIndex(double fractional, int count) {
  if (!(fractional > 0)) return 0;  // also NaN
  if (fractional >= count) return count;
  return static_cast<int>(std::nearbyint(fractional));
}

// Degrees mapped to (-180, 180].
float SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

std::string ClipShortName(const engine::AudioClip& clip) {
  size_t slash = clip.name.rfind('/');
  return slash == std::string::npos ? clip.name : clip.name.substr(slash + 1);
}

}  // namespace

std::string Water::GeometryFault() const {
  if (_EdgeCount < kMinEdgeCount)
    return "_EdgeCount is " + std::to_string(_EdgeCount) + ", a surface needs at least " +
           std::to_string(kMinEdgeCount);
  if (!(_Size.x > 0) || !(_Size.y > 0)) return "_Size must be wider and higher than nothing";
  const size_t n = static_cast<size_t>(_EdgeCount) + 1;
  if (_NodeXs.empty() && _NodeYs.empty() && _Tops.empty() && _Vectors.empty())
    return "no stored geometry (the content bake builds it)";
  for (const std::vector<float>* a : {&_NodeXs, &_NodeYs, &_Velocities, &_Accelerations, &_Tops, &_Bottoms})
    if (a->size() != n)
      return "stored arrays of " + std::to_string(a->size()) + " nodes, the settings ask for " + std::to_string(n);
  if (_Vectors.size() != 2 * n) return "stored mesh vertices do not match the nodes";
  if (_Shape == Shape::TopEllipse && _ColliderPoints.size() != n) return "no stored outline of the dome";
  if (!(_NodeXs.back() > _NodeXs.front())) return "stored nodes do not run from left to right";
  auto* filter = gameObject() ? gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
  if (!filter || !filter->mesh) return "no stored mesh";
  if (filter->mesh->vertices.size() != 2 * n || !filter->mesh->Check().empty())
    return "the stored mesh does not match the nodes";
  return {};
}

std::shared_ptr<engine::Mesh> Water::BuildMesh(const std::vector<Vec3>& vectors, int edgeCount) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = vectors;
  const int n = edgeCount + 1;
  mesh->uv.resize(vectors.size());
  mesh->colors.resize(vectors.size());
  for (int i = 0; i < n && 2 * i + 1 < static_cast<int>(vectors.size()); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(edgeCount);
    mesh->uv[2 * i] = {u, 0};
    mesh->uv[2 * i + 1] = {u, 1};
    // Deeper water is darker: the surface reads as the light top of the body.
    mesh->colors[2 * i] = kBedShade;
    mesh->colors[2 * i + 1] = engine::Color::White();
  }
  for (int k = 0; k < edgeCount && 2 * k + 3 < static_cast<int>(vectors.size()); ++k) {
    const int v = 2 * k;
    mesh->triangles.insert(mesh->triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
  }
  return mesh;
}

void Water::RemoveTriggers() {
  std::vector<engine::GameObject*> old;
  for (auto& child : gameObject()->children())
    if (child->IsAlive() && child->name() == kTriggerName) old.push_back(child.get());
  for (engine::GameObject* o : old) engine::Engine::Current().DestroyImmediate(o);
  m_Colliders.clear();
}

void Water::BuildOutline() {
  const float w = _Size.x, s = _Size.y;
  const int e = _EdgeCount;
  const int n = e + 1;
  auto bowl = [s](float d) { return s / 2 - std::sqrt(std::max(0.0f, s * s - d * d)); };
  for (int i = 0; i < n; ++i) {
    const float x = w * static_cast<float>(i) / static_cast<float>(e);  // 0 to W
    float top = s / 2, bottom = -s / 2;
    switch (_Shape) {
      case Shape::Rectangle:
        break;
      case Shape::BottomEllipse:
        bottom = bowl(s * (x - w / 2) / (w / 2));
        break;
      case Shape::RightHalfBottomEllipse:
        bottom = bowl(s * x / w);
        break;
      case Shape::LeftHalfBottomEllipse:
        bottom = bowl(s * (x - w) / w);
        break;
      case Shape::TopEllipse: {
        const float d = s * (x - w / 2) / (w / 2);
        top = -s / 2 + std::sqrt(std::max(0.0f, s * s - d * d));
        break;
      }
    }
    _Tops[i] = top;
    _Bottoms[i] = bottom;
    _NodeYs[i] = top;
  }

  auto* box = Ensure<engine::BoxCollider2D>(gameObject());
  auto* polygon = Ensure<engine::PolygonCollider2D>(gameObject());
  box->SetIsTrigger(true);
  polygon->SetIsTrigger(true);
  if (_Shape == Shape::TopEllipse) {
    _ColliderPoints.resize(n);
    for (int i = 0; i < n; ++i) _ColliderPoints[i] = {_NodeXs[i], _Tops[i]};
    polygon->SetPoints(_ColliderPoints);
  } else {
    _ColliderPoints.clear();
    box->SetSize({w, s});
    box->SetOffset({0, 0});
    // The polygon covers what the box covers: an exit from a smaller polygon inside the
    // box would drop a floating object that is still in the water.
    polygon->SetPoints({{-w / 2, -s / 2}, {w / 2, -s / 2}, {w / 2, s / 2}, {-w / 2, s / 2}});
  }
}

void Water::BuildTriggers() {
  const float w = _Size.x;
  const int e = _EdgeCount;
  engine::GameObject* self = gameObject();
  for (int k = 0; k < e; ++k) {
    engine::GameObject* column = nullptr;
    if (self->scene()) {
      column = engine::GameObject::Create(kTriggerName, self);
    } else {
      column = self->AttachChild(std::make_unique<engine::GameObject>(kTriggerName));
    }
    column->SetLayer(self->layer());
    column->transform().SetLocalPosition(
        {-w / 2 + w * (static_cast<float>(k) + 0.5f) / static_cast<float>(e), _Tops[k] - 0.5f, 0});
    column->transform().SetLocalScale({w / static_cast<float>(e), 1, 1});
    column->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    column->AddComponent<WaterDetector>();
    m_Colliders.push_back(column);
  }
}

void Water::CreateWater() {
  const float w = _Size.x;
  const int e = _EdgeCount;
  const int n = e + 1;
  if (e < kMinEdgeCount || !(w > 0) || !(_Size.y > 0)) {
    App::LogWarning("Water " + gameObject()->Path() + ": cannot build a surface of " + std::to_string(e) +
                    " segments and size " + std::to_string(w) + " x " + std::to_string(_Size.y));
    return;
  }
  m_NodeCount = n;
  m_IdleForces.assign(n, 0);
  m_Transform = &transform();
  if (engine::Engine::HasCurrent()) m_CameraTra = engine::Camera::main();
  RemoveTriggers();

  _NodeXs.resize(n);
  for (int i = 0; i < n; ++i) _NodeXs[i] = -w / 2 + w * static_cast<float>(i) / static_cast<float>(e);
  _NodeYs.assign(n, 0);
  _Velocities.assign(n, 0);
  _Accelerations.assign(n, 0);
  _Tops.assign(n, 0);
  _Bottoms.assign(n, 0);
  m_EdgeUnit = _NodeXs[1] - _NodeXs[0];
  m_MinX = _NodeXs[0] - 0.5f * m_EdgeUnit * static_cast<float>(_MaxActiveNodes);
  m_MaxX = _NodeXs[n - 1] + 0.5f * m_EdgeUnit * static_cast<float>(_MaxActiveNodes);
  m_NodeFrom = 0;
  m_NodeTo = n;

  BuildOutline();

  _Vectors.resize(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    _Vectors[2 * i] = {_NodeXs[i], _Bottoms[i], 0};
    _Vectors[2 * i + 1] = {_NodeXs[i], _NodeYs[i], 0};
  }
  m_Mesh = BuildMesh(_Vectors, e);
  Ensure<engine::MeshFilter>(gameObject())->mesh = m_Mesh;
  auto* renderer = Ensure<engine::MeshRenderer>(gameObject());
  renderer->material = nullptr;  // made from _Color on the first frame
  BuildTriggers();

  m_LeftDeltas.assign(n, 0);
  m_RightDeltas.assign(n, 0);
  if (_IdleWaveNum >= 1 && n >= 10 * _IdleWaveNum) {
    for (int step = 0; step < kWarmUpSteps; ++step) {
      IdleWave(engine::Time::kFixedDeltaTime);
      WaveLaw();
      UpdateWater();
    }
  }
  if (_Type == Type::Animation) RemoveTriggers();
}

void Water::Start() { Init(); }

void Water::Init() {
  m_Gravity = std::fabs(engine::Physics2D::gravity().y);
  m_Transform = &transform();
  m_NodeCount = _EdgeCount + 1;
  m_IdleForces.assign(std::max(0, m_NodeCount), 0);
  if (std::string fault = GeometryFault(); !fault.empty()) {
    m_Inert = true;
    App::LogWarning("Water " + gameObject()->Path() + " stays still: " + fault);
    return;
  }
  m_Inert = false;
  const int n = m_NodeCount;
  // A private copy: copies of one template must not share a moving surface.
  auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
  m_Mesh = std::make_shared<engine::Mesh>(*filter->mesh);
  m_Mesh->name.clear();
  m_Mesh->vertices = _Vectors;
  m_Mesh->MarkChanged();
  filter->mesh = m_Mesh;
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>(); renderer && !renderer->material)
    renderer->material = FlatMaterial(_Color);
  m_CameraTra = engine::Camera::main();
  m_EdgeUnit = _NodeXs[1] - _NodeXs[0];
  m_MinX = _NodeXs[0] - 0.5f * m_EdgeUnit * static_cast<float>(_MaxActiveNodes);
  m_MaxX = _NodeXs[n - 1] + 0.5f * m_EdgeUnit * static_cast<float>(_MaxActiveNodes);
  m_NodeFrom = 0;
  m_NodeTo = n;
  m_LeftDeltas.assign(n, 0);
  m_RightDeltas.assign(n, 0);
  m_Colliders.clear();
  for (auto& child : gameObject()->children())
    if (child->IsAlive() && child->name() == kTriggerName) m_Colliders.push_back(child.get());
  MakeSurfaceLine();
}

void Water::MakeSurfaceLine() {
  auto* body = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!body) return;
  const int n = m_NodeCount;
  std::vector<Vec3> strip(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    strip[2 * i] = {_NodeXs[i], _NodeYs[i] - kSurfaceLineDepth, 0};
    strip[2 * i + 1] = {_NodeXs[i], _NodeYs[i], 0};
  }
  m_SurfaceLine = BuildMesh(strip, _EdgeCount);
  for (int i = 0; i < n; ++i) {
    m_SurfaceLine->colors[2 * i] = {1, 1, 1, 0};
    m_SurfaceLine->colors[2 * i + 1] = engine::Color::White();
  }
  m_SurfaceLine->MarkChanged();
  engine::GameObject* line = engine::GameObject::Create(kSurfaceName, gameObject());
  line->SetLayer(gameObject()->layer());
  line->AddComponent<engine::MeshFilter>()->mesh = m_SurfaceLine;
  auto* renderer = line->AddComponent<engine::MeshRenderer>();
  renderer->material = FlatMaterial(kSurfaceLine);
  renderer->sortingLayerName = body->sortingLayerName;
  renderer->sortingOrder = body->sortingOrder + 1;
}

void Water::FixedUpdate() {
  if (m_Inert || !Started()) return;
  StepSurface(engine::GameTime().fixedDeltaTime);
  if (_UsePhysics && _Type == Type::Interaction) WaterPhysics();
}

void Water::StepSurface(float dt) {
  UpdateRange();
  IdleWave(dt);
  WaveLaw();
  UpdateWater();
}

void Water::UpdateRange() {
  const int n = m_NodeCount;
  engine::Camera* camera = m_CameraTra.Get();
  if (!camera) {
    m_NodeFrom = 0;
    m_NodeTo = n;
    return;
  }
  const float p = m_Transform->InverseTransformPoint(camera->transform().position()).x;
  if (!(p >= m_MinX && p <= m_MaxX)) {  // away, or no position at all
    m_NodeFrom = m_NodeTo = 0;
    return;
  }
  if (n < _MaxActiveNodes) {
    m_NodeFrom = 0;
    m_NodeTo = n;
    return;
  }
  const double half = 0.5 * _MaxActiveNodes * static_cast<double>(m_EdgeUnit);
  m_NodeFrom = NodeIndex((p - half - _NodeXs[0]) / m_EdgeUnit, n);
  m_NodeTo = NodeIndex((p + half - _NodeXs[0]) / m_EdgeUnit, n);
}

void Water::IdleWave(float dt) {
  const int n = m_NodeCount;
  if (_IdleWaveNum < 1 || n < 10 * _IdleWaveNum || !(_IdleWaveForce > 0)) return;
  std::fill(m_IdleForces.begin(), m_IdleForces.end(), 0.0f);
  const int section = n / _IdleWaveNum;
  const float last = static_cast<float>(section - 1);
  // Towards the section's last node without passing it; never behind its first one.
  const float step = dt * _IdleWavesSpeed;
  m_IdleWaveCounter = std::clamp(std::min(m_IdleWaveCounter + step, last), 0.0f, last);
  const int c = static_cast<int>(m_IdleWaveCounter);
  if (c != m_LastIdleWaveColumn) {
    for (int j = 0; j < _IdleWaveNum; ++j) m_IdleForces[c + j * section] -= _IdleWaveForce;
    m_LastIdleWaveColumn = c;
  }
  if (m_IdleWaveCounter == last) m_IdleWaveCounter = 0;
}

void Water::WaveLaw() {
  const int n = m_NodeCount;
  const int from = m_NodeFrom, to = m_NodeTo;
  if (from >= to) return;
  float* y = _NodeYs.data();
  float* v = _Velocities.data();
  for (int i = from; i < to; ++i) {
    const float a = -(_Tension * (y[i] - _Tops[i]) + v[i] * _Damping + m_IdleForces[i]);
    _Accelerations[i] = a;
    y[i] += v[i];
    v[i] += a;
  }
  float* left = m_LeftDeltas.data();
  float* right = m_RightDeltas.data();
  for (int pass = 0; pass < kSpreadPasses; ++pass) {
    for (int i = from; i < to; ++i) {
      if (i > 0) {
        left[i] = _Spread * (y[i] - y[i - 1]);
        if (i == from) v[i - 1] = 0;
        else v[i - 1] += left[i];
      }
      if (i < n - 1) {
        right[i] = _Spread * (y[i] - y[i + 1]);
        if (i == to - 1) v[i + 1] = 0;
        else v[i + 1] += right[i];
      }
    }
    for (int i = from; i < to; ++i) {
      if (i > 0) y[i - 1] += left[i];
      if (i < n - 1) y[i + 1] += right[i];
    }
  }
}

void Water::UpdateWater() {
  const int from = m_NodeFrom, to = m_NodeTo;
  for (int i = from; i < to; ++i) {
    _Vectors[2 * i] = {_NodeXs[i], _Bottoms[i], 0};
    _Vectors[2 * i + 1] = {_NodeXs[i], _NodeYs[i], 0};
  }
  // Only the window's vertices changed since the last hand-over.
  if (m_Mesh && m_Mesh->vertices.size() == _Vectors.size() && from < to) {
    std::copy(_Vectors.begin() + 2 * from, _Vectors.begin() + 2 * to, m_Mesh->vertices.begin() + 2 * from);
    m_Mesh->MarkChanged();
  }
  if (m_SurfaceLine && m_SurfaceLine->vertices.size() == _Vectors.size()) {
    for (int i = from; i < to; ++i) {
      m_SurfaceLine->vertices[2 * i].y = _NodeYs[i] - kSurfaceLineDepth;
      m_SurfaceLine->vertices[2 * i + 1].y = _NodeYs[i];
    }
    m_SurfaceLine->MarkChanged();
  }
  BufferEdge();
}

void Water::BufferEdge() {
  const int n = m_NodeCount;
  for (int i = 0; i < kBufferedNodes && i < n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(kBufferedNodes);
    _NodeYs[i] = f * (_NodeYs[i] - _Tops[i]) + _Tops[i];
    const int r = n - 1 - i;
    _NodeYs[r] = f * (_NodeYs[r] - _Tops[r]) + _Tops[r];
  }
}

void Water::DropGone() {
  for (size_t k = 0; k < m_Rigidbodies.size();) {
    if (m_Rigidbodies[k] && m_FloatingObjects[k]) {
      ++k;
      continue;
    }
    m_Rigidbodies.erase(m_Rigidbodies.begin() + static_cast<long>(k));
    m_FloatingObjects.erase(m_FloatingObjects.begin() + static_cast<long>(k));
  }
}

void Water::WaterPhysics() {
  DropGone();
  const float surface = m_Transform->TransformPoint({_Size.x / 2, _Size.y / 2, 0}).y;
  for (size_t k = 0; k < m_Rigidbodies.size(); ++k) {
    engine::Rigidbody2D* r = m_Rigidbodies[k].Get();
    FloatingObject* o = m_FloatingObjects[k].Get();
    const float mass = r->mass();
    const float bottom = o->m_Pos().y - o->_Size.y / 2;
    // A flat float box is either under the surface or not.
    const float depth = o->_Size.y > 0 ? engine::Clamp01((surface - bottom - o->_SinikDepth) / o->_Size.y)
                                       : (surface - bottom - o->_SinikDepth > 0 ? 1.0f : 0.0f);
    // No density, no lift: an infinite force would throw the body out of the world.
    const float lift = o->_Density > 0 ? depth * mass * r->gravityScale() * m_Gravity / o->_Density : 0.0f;
    const Vec2 drag = r->velocity() * (-_Drag * mass);
    r->AddForce(Vec2{0, lift} + drag);
    if (o->_FixRotation) r->AddTorque(-SignedAngle(r->rotation()) * mass);
    r->AddTorque(-r->angularVelocity() * _AngularDrag, engine::ForceMode2D::Force);
  }
}

void Water::Splash(float xpos, Vec2 velocity) {
  if (_Type == Type::Animation || m_Inert || !Started()) return;
  const int n = m_NodeCount;
  const Vec2 v = velocity * 0.1f;
  const float vx = std::clamp(v.x * _VelocityScale.x, -0.05f * _MaxVelocity.x, 0.05f * _MaxVelocity.x);
  const float vy = std::clamp(v.y * _VelocityScale.y, -0.05f * _MaxVelocity.y, 0.05f * _MaxVelocity.y);
  const float first = _NodeXs[0], last = _NodeXs[n - 1];
  if (!(xpos >= first && xpos <= last)) return;
  // Float error at the right end can round to N: the last node takes it.
  const int i = std::min(NodeIndex(static_cast<double>(xpos - first) / (last - first) * (n - 1), n), n - 1);
  _Velocities[i] += vy * 0.8f + std::fabs(vx) * 0.2f;

  if (!_Splash || !(engine::Random::Value() < _SplashRate)) return;
  const float life = std::fabs(vx) * 2 + 0.5f + std::fabs(vy) * 4;
  auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  const float now = static_cast<float>(engine::GameTime().time);
  if (renderer && renderer->isVisible() && _SplashAudio && _Type == Type::Interaction &&
      now - m_LastWaterAudioTime > engine::Random::Range(0.15f, 0.3f)) {
    PlayOnBody(_SplashAudio, life * 0.5f);
    m_LastWaterAudioTime = now;
  }
  ThrowSpray(i, vx, vy, life);
}

void Water::PlayOnBody(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  engine::GameObject* object = engine::GameObject::Create("Audio:" + ClipShortName(*clip), gameObject());
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = false;
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  source->playOnAwake = false;
  source->Play();
  engine::Destroy(object, static_cast<float>(clip->length()));
}

void Water::ThrowSpray(int node, float vx, float vy, float life) {
  const Vec3 at = m_Transform->TransformPoint({_NodeXs[node], _NodeYs[node] - 0.5f, 0});
  // Our emitters throw along their up axis: tilting it by the clamped angle from the
  // vertical sends the droplets the way the body moves.
  const float tilt = std::clamp(vx * 45, -75.0f, 75.0f);
  engine::GameObject* spray = engine::Instantiate(*_Splash, at, engine::Quat::Euler(0, 0, -tilt), gameObject());
  if (!spray) return;
  if (auto* particles = spray->GetComponent<engine::ParticleSystem>()) {
    particles->startColor = _Color;
    const float speed = std::fabs(vy * 2.5f) + 1;
    particles->startSpeed = speed * speed + 5;
    particles->startLifetime = life;
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) {
      particles->sortingLayerName = renderer->sortingLayerName;
      particles->sortingOrder = renderer->sortingOrder;
    }
    particles->Play();
  }
  engine::Destroy(spray, life);
}

void Water::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || m_Inert) return;
  engine::GameObject* object = other->gameObject();
  auto* floating = object->GetComponent<FloatingObject>();
  if (!floating) return;
  for (auto& listed : m_FloatingObjects)
    if (listed.Get() == floating) return;
  auto* body = object->GetComponent<engine::Rigidbody2D>();
  if (_IntoWaterAudio && _Type == Type::Interaction)
    PlayOnBody(_IntoWaterAudio, body ? body->velocity().Length() * 0.05f : 1.0f);
  if (!body) return;  // nothing to lift
  m_Rigidbodies.push_back(body);
  m_FloatingObjects.push_back(floating);
}

void Water::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) return;
  auto* floating = other->gameObject()->GetComponent<FloatingObject>();
  if (!floating) return;
  for (size_t k = 0; k < m_FloatingObjects.size(); ++k)
    if (m_FloatingObjects[k].Get() == floating) {
      m_Rigidbodies.erase(m_Rigidbodies.begin() + static_cast<long>(k));
      m_FloatingObjects.erase(m_FloatingObjects.begin() + static_cast<long>(k));
      return;
    }
}

}  // namespace game
