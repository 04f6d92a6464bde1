/*
 * Simulates a water surface as a row of nodes, each a damped spring drawn to its rest height and
 * coupled to its neighbours, and floats bodies in it. CreateWater builds nodes, mesh and trigger
 * columns; Init checks stored geometry and gives the object its own mesh. From then on FixedUpdate
 * picks the nodes near the camera, steps them, copies their heights into the meshes and applies
 * lift and drag. Splash feeds motion into the same velocity array, and the trigger callbacks keep
 * the list of floating bodies.
 */
#include "game/props/water.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/field_range.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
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
  // fmod keeps the sign of its input, so both ends need a correction: 270 becomes -90, -190
  // becomes 170 and -180 becomes 180.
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

// Returns the first broken rule as text, or an empty string when the settings hold. The cheap
// range checks come first, so the probe below runs only on numbers that passed them.
std::string Water::SettingsFault() const {
  if (edgeCount_ < kMinEdgeCount || edgeCount_ > kMaxEdgeCount)
    return "_EdgeCount is " + std::to_string(edgeCount_) + ", a surface has " + std::to_string(kMinEdgeCount) +
           " to " + std::to_string(kMaxEdgeCount) + " segments";
  if (idleWaveNum_ < 0 || idleWaveNum_ > kMaxIdleWaves)
    return "_IdleWaveNum is " + std::to_string(idleWaveNum_) + ", at most " + std::to_string(kMaxIdleWaves) +
           " idle waves travel at once";
  if (!(tension_ >= 0 && damping_ >= 0 && spread_ >= 0))
    return "_Tension, _Damping and _Spread must not be negative";
  // The wave law steps the surface explicitly: whether a ripple dies down or grows without
  // end depends on the three settings together, so a small surface is rung and watched.
  Water probe;
  probe.tension_ = tension_;
  probe.damping_ = damping_;
  probe.spread_ = spread_;
  constexpr int n = 32;
  probe.m_NodeCount = n;
  probe.m_NodeFrom = 0;
  probe.m_NodeTo = n;
  for (std::vector<float>* a : {&probe.nodeYs_, &probe.velocities_, &probe.accelerations_, &probe.tops_,
                                &probe.m_IdleForces, &probe.m_LeftDeltas, &probe.m_RightDeltas})
    a->assign(n, 0.0f);
  probe.nodeYs_[n / 2] = 1;
  for (int step = 0; step < kProbeSteps; ++step) {
    // UpdateWater is left out because it writes vertices the probe does not have. The negated
    // comparison below also catches NaN.
    probe.WaveLaw();
    probe.BufferEdge();
    for (float y : probe.nodeYs_)
      if (!(std::fabs(y) < kProbeLimit))
        return "_Tension " + engine::RangeNumber(tension_) + ", _Damping " + engine::RangeNumber(damping_) +
               " and _Spread " + engine::RangeNumber(spread_) + " make a ripple grow without end";
  }
  return {};
}

// Init lets the surface move only if this returns an empty string: later loops index the stored
// arrays by node and rely on the lengths checked here.
std::string Water::GeometryFault() const {
  if (std::string fault = SettingsFault(); !fault.empty()) return fault;
  if (edgeCount_ < kMinEdgeCount)
    return "_EdgeCount is " + std::to_string(edgeCount_) + ", a surface needs at least " +
           std::to_string(kMinEdgeCount);
  if (!(size_.x > 0) || !(size_.y > 0)) return "_Size must be wider and higher than nothing";
  const size_t n = static_cast<size_t>(edgeCount_) + 1;
  if (nodeXs_.empty() && nodeYs_.empty() && tops_.empty() && vectors_.empty())
    return "no stored geometry (the content bake builds it)";
  for (const std::vector<float>* a : {&nodeXs_, &nodeYs_, &velocities_, &accelerations_, &tops_, &bottoms_})
    if (a->size() != n)
      return "stored arrays of " + std::to_string(a->size()) + " nodes, the settings ask for " + std::to_string(n);
  if (vectors_.size() != 2 * n) return "stored mesh vertices do not match the nodes";
  if (shape_ == Shape::TopEllipse && colliderPoints_.size() != n) return "no stored outline of the dome";
  if (!(nodeXs_.back() > nodeXs_.front())) return "stored nodes do not run from left to right";
  auto* filter = gameObject() ? gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
  if (!filter || !filter->mesh) return "no stored mesh";
  if (filter->mesh->vertices.size() != 2 * n || !filter->mesh->Check().empty())
    return "the stored mesh does not match the nodes";
  return {};
}

// Expects vertices in pairs, the bottom of node i at 2i and its top at 2i + 1. Texture u runs from
// 0 at the left to 1 at the right.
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
    // Two triangles fill the quad between neighbouring nodes; the first segment uses vertices 0,
    // 1, 2 and 2, 1, 3, which wind the same way.
    mesh->triangles.insert(mesh->triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
  }
  return mesh;
}

void Water::RemoveTriggers() {
  // The children are gathered first, because destroying one while walking the list could change
  // the list under the loop.
  std::vector<engine::GameObject*> old;
  for (auto& child : gameObject()->children())
    if (child->IsAlive() && child->name() == kTriggerName) old.push_back(child.get());
  for (engine::GameObject* o : old) engine::Engine::Current().DestroyImmediate(o);
  m_Colliders.clear();
}

// Fills tops_, bottoms_ and nodeYs_ and fits the colliders. The arrays must already have one entry
// a node, and nodeXs_ must be filled, since the dome's outline is made from it.
void Water::BuildOutline() {
  const float w = size_.x, s = size_.y;
  const int e = edgeCount_;
  const int n = e + 1;
  // Height of a round bed at distance d from its deepest point: for s = 4, d = 0 gives -2, the
  // floor, and d = 4 gives 2, level with the top. max keeps a rounding error from reaching sqrt as
  // a negative number.
  auto bowl = [s](float d) { return s / 2 - std::sqrt(std::max(0.0f, s * s - d * d)); };
  for (int i = 0; i < n; ++i) {
    const float x = w * static_cast<float>(i) / static_cast<float>(e);  // 0 to W
    float top = s / 2, bottom = -s / 2;
    switch (shape_) {
      case Shape::Rectangle:
        break;
      case Shape::BottomEllipse:
        // x is stretched so that d runs from -s to s over the width, which puts the deepest point
        // in the middle. With w = 10 and s = 4, x = 2.5 gives d = -2 and a bottom near -1.46.
        bottom = bowl(s * (x - w / 2) / (w / 2));
        break;
      case Shape::RightHalfBottomEllipse:
        // Deepest at the left edge, where d is 0, and level with the top at the right; the next
        // case mirrors this.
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
    tops_[i] = top;
    bottoms_[i] = bottom;
    nodeYs_[i] = top;
  }

  auto* box = Ensure<engine::BoxCollider2D>(gameObject());
  auto* polygon = Ensure<engine::PolygonCollider2D>(gameObject());
  box->SetIsTrigger(true);
  polygon->SetIsTrigger(true);
  if (shape_ == Shape::TopEllipse) {
    colliderPoints_.resize(n);
    for (int i = 0; i < n; ++i) colliderPoints_[i] = {nodeXs_[i], tops_[i]};
    polygon->SetPoints(colliderPoints_);
  } else {
    colliderPoints_.clear();
    box->SetSize({w, s});
    box->SetOffset({0, 0});
    // The polygon covers what the box covers: an exit from a smaller polygon inside the
    // box would drop a floating object that is still in the water.
    polygon->SetPoints({{-w / 2, -s / 2}, {w / 2, -s / 2}, {w / 2, s / 2}, {-w / 2, s / 2}});
  }
}

// Makes one trigger column a segment, as a child on the water's own layer. For w = 10 and 20
// segments each is scaled to 0.5 in x and the first is centred at x = -4.75.
void Water::BuildTriggers() {
  const float w = size_.x;
  const int e = edgeCount_;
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
        {-w / 2 + w * (static_cast<float>(k) + 0.5f) / static_cast<float>(e), tops_[k] - 0.5f, 0});
    column->transform().SetLocalScale({w / static_cast<float>(e), 1, 1});
    column->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    column->AddComponent<WaterDetector>();
    m_Colliders.push_back(column);
  }
}

// Builds everything from the settings and leaves the object untouched if they cannot make a
// surface. The order matters: old columns go first, node positions come before the outline, and
// the outline before the vertices and columns that read it.
void Water::CreateWater() {
  const float w = size_.x;
  if (std::string fault = SettingsFault(); !fault.empty() || !(w > 0) || !(size_.y > 0)) {
    engine::Log::Warning("Water " + gameObject()->Path() + ": cannot build a surface of " + std::to_string(edgeCount_) +
                    " segments and size " + std::to_string(w) + " x " + std::to_string(size_.y) +
                    (fault.empty() ? "" : ": " + fault));
    return;
  }
  const int e = edgeCount_;
  const int n = e + 1;
  m_NodeCount = n;
  m_IdleForces.assign(n, 0);
  m_Transform = &transform();
  if (engine::Engine::HasCurrent()) m_CameraTra = engine::Camera::main();
  RemoveTriggers();

  nodeXs_.resize(n);
  for (int i = 0; i < n; ++i) nodeXs_[i] = -w / 2 + w * static_cast<float>(i) / static_cast<float>(e);
  nodeYs_.assign(n, 0);
  velocities_.assign(n, 0);
  accelerations_.assign(n, 0);
  tops_.assign(n, 0);
  bottoms_.assign(n, 0);
  m_EdgeUnit = nodeXs_[1] - nodeXs_[0];
  // The camera may stand half a window beyond either end before the surface stops moving. With
  // nodes from -5 to 5, spacing 0.5 and 10 active nodes the limits are -7.5 and 7.5.
  m_MinX = nodeXs_[0] - 0.5f * m_EdgeUnit * static_cast<float>(maxActiveNodes_);
  m_MaxX = nodeXs_[n - 1] + 0.5f * m_EdgeUnit * static_cast<float>(maxActiveNodes_);
  m_NodeFrom = 0;
  m_NodeTo = n;

  BuildOutline();

  vectors_.resize(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    vectors_[2 * i] = {nodeXs_[i], bottoms_[i], 0};
    vectors_[2 * i + 1] = {nodeXs_[i], nodeYs_[i], 0};
  }
  m_Mesh = BuildMesh(vectors_, e);
  Ensure<engine::MeshFilter>(gameObject())->mesh = m_Mesh;
  auto* renderer = Ensure<engine::MeshRenderer>(gameObject());
  renderer->material = nullptr;  // made from _Color on the first frame
  BuildTriggers();

  m_LeftDeltas.assign(n, 0);
  m_RightDeltas.assign(n, 0);
  // Steps the surface ahead so that it starts with waves already running. UpdateRange is not
  // called here, so the window set above keeps all nodes in play.
  if (IdleWavesFit()) {
    for (int step = 0; step < kWarmUpSteps; ++step) {
      IdleWave(engine::Time::kFixedDeltaTime);
      WaveLaw();
      UpdateWater();
    }
  }
  // Splash does nothing for this type, so no columns are kept.
  if (type_ == Type::Animation) RemoveTriggers();
}

void Water::Start() { Init(); }

// Prepares stored geometry for play. On a fault the water is marked inert with no nodes, which
// makes FixedUpdate, Splash and OnTriggerEnter2D return early. Otherwise the work arrays that are
// not stored are sized here, and the window starts with all nodes.
void Water::Init() {
  m_Gravity = std::fabs(engine::Physics2D::gravity().y);
  m_Transform = &transform();
  if (std::string fault = GeometryFault(); !fault.empty()) {
    m_Inert = true;
    m_NodeCount = 0;
    engine::Log::Warning("Water " + gameObject()->Path() + " stays still: " + fault);
    return;
  }
  m_NodeCount = edgeCount_ + 1;
  m_IdleForces.assign(m_NodeCount, 0);
  m_Inert = false;
  const int n = m_NodeCount;
  // A private copy: copies of one template must not share a moving surface.
  auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
  m_Mesh = std::make_shared<engine::Mesh>(*filter->mesh);
  m_Mesh->name.clear();
  m_Mesh->vertices = vectors_;
  m_Mesh->MarkChanged();
  filter->mesh = m_Mesh;
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>(); renderer && !renderer->material)
    renderer->material = FlatMaterial(color_);
  m_CameraTra = engine::Camera::main();
  m_EdgeUnit = nodeXs_[1] - nodeXs_[0];
  m_MinX = nodeXs_[0] - 0.5f * m_EdgeUnit * static_cast<float>(maxActiveNodes_);
  m_MaxX = nodeXs_[n - 1] + 0.5f * m_EdgeUnit * static_cast<float>(maxActiveNodes_);
  m_NodeFrom = 0;
  m_NodeTo = n;
  m_LeftDeltas.assign(n, 0);
  m_RightDeltas.assign(n, 0);
  m_Colliders.clear();
  for (auto& child : gameObject()->children())
    if (child->IsAlive() && child->name() == kTriggerName) m_Colliders.push_back(child.get());
  MakeSurfaceLine();
}

// Lays a thin strip along the surface as a child object with its own mesh, which UpdateWater moves
// with the nodes. It needs m_NodeCount and the node positions, so Init calls it last; without a
// renderer on the water there is no strip.
void Water::MakeSurfaceLine() {
  auto* body = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!body) return;
  const int n = m_NodeCount;
  std::vector<Vec3> strip(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    strip[2 * i] = {nodeXs_[i], nodeYs_[i] - kSurfaceLineDepth, 0};
    strip[2 * i + 1] = {nodeXs_[i], nodeYs_[i], 0};
  }
  m_SurfaceLine = BuildMesh(strip, edgeCount_);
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
  if (usePhysics_ && type_ == Type::Interaction) WaterPhysics();
}

void Water::StepSurface(float dt) {
  UpdateRange();
  IdleWave(dt);
  WaveLaw();
  UpdateWater();
}

// Sets the half-open window [m_NodeFrom, m_NodeTo) of nodes to step, in the water's local space.
// Without a camera all nodes move; with the camera too far away both ends are 0 and the surface
// freezes as it is.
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
  if (n < maxActiveNodes_) {
    m_NodeFrom = 0;
    m_NodeTo = n;
    return;
  }
  // With the first node at -5, spacing 0.5 and 10 active nodes, half is 2.5: a camera at x = 1
  // gives 7 and 17, so nodes 7 to 16 move.
  const double half = 0.5 * maxActiveNodes_ * static_cast<double>(m_EdgeUnit);
  m_NodeFrom = NodeIndex((p - half - nodeXs_[0]) / m_EdgeUnit, n);
  m_NodeTo = NodeIndex((p + half - nodeXs_[0]) / m_EdgeUnit, n);
}

// Splits the nodes into equal sections and lets one push travel through all of them in step.
// Forces are cleared before each move, so a push lasts for a single step.
void Water::IdleWave(float dt) {
  const int n = m_NodeCount;
  if (!IdleWavesFit() || !(idleWaveForce_ > 0)) return;
  std::fill(m_IdleForces.begin(), m_IdleForces.end(), 0.0f);
  const int section = n / idleWaveNum_;
  const float last = static_cast<float>(section - 1);
  // Towards the section's last node without passing it; never behind its first one.
  const float step = dt * idleWavesSpeed_;
  m_IdleWaveCounter = std::clamp(std::min(m_IdleWaveCounter + step, last), 0.0f, last);
  const int c = static_cast<int>(m_IdleWaveCounter);
  if (c != m_LastIdleWaveColumn) {
    // A node is pushed only when the counter reaches it, so a slow wave does not push the same
    // node at every step. The minus becomes an upward push in WaveLaw. With 101 nodes and 2 waves
    // a section has 50 nodes, and the highest index is 49 + 50 = 99.
    for (int j = 0; j < idleWaveNum_; ++j) m_IdleForces[c + j * section] -= idleWaveForce_;
    m_LastIdleWaveColumn = c;
  }
  if (m_IdleWaveCounter == last) m_IdleWaveCounter = 0;
}

bool Water::IdleWavesFit() const {
  // Each idle wave has a stretch of at least ten nodes to itself; counted wide, so no
  // setting can overflow the product.
  const int64_t n = m_NodeCount > 0 ? m_NodeCount : int64_t{edgeCount_} + 1;
  return idleWaveNum_ >= 1 && n >= 10 * int64_t{idleWaveNum_};
}

// Moves the nodes of the window one step, first by their own springs, then by what neighbours pass
// on. There is no time factor: one call is one step.
void Water::WaveLaw() {
  const int n = m_NodeCount;
  const int from = m_NodeFrom, to = m_NodeTo;
  if (from >= to) return;
  float* y = nodeYs_.data();
  float* v = velocities_.data();
  for (int i = from; i < to; ++i) {
    // With tension 0.02, a node at rest 1 above its rest height gets a = -0.02 when no idle force
    // acts. Height moves by the old speed and the speed changes afterwards, so the spring's pull
    // shows in the height only at the next step.
    const float a = -(tension_ * (y[i] - tops_[i]) + v[i] * damping_ + m_IdleForces[i]);
    accelerations_[i] = a;
    y[i] += v[i];
    v[i] += a;
  }
  float* left = m_LeftDeltas.data();
  float* right = m_RightDeltas.data();
  // A spread of 0.05 turns a lone height of 1 into 0.9, with 0.05 on each side, so the sum stays
  // the same. All differences of a pass are taken before a height changes, otherwise the result
  // would depend on the direction of the loop.
  for (int pass = 0; pass < kSpreadPasses; ++pass) {
    for (int i = from; i < to; ++i) {
      if (i > 0) {
        left[i] = spread_ * (y[i] - y[i - 1]);
        // The node just outside the window is not stepped; its speed is zeroed so that none builds
        // up there and is let loose when the window moves.
        if (i == from) v[i - 1] = 0;
        else v[i - 1] += left[i];
      }
      if (i < n - 1) {
        right[i] = spread_ * (y[i] - y[i + 1]);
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
    vectors_[2 * i] = {nodeXs_[i], bottoms_[i], 0};
    vectors_[2 * i + 1] = {nodeXs_[i], nodeYs_[i], 0};
  }
  // Only the window's vertices changed since the last hand-over.
  if (m_Mesh && m_Mesh->vertices.size() == vectors_.size() && from < to) {
    std::copy(vectors_.begin() + 2 * from, vectors_.begin() + 2 * to, m_Mesh->vertices.begin() + 2 * from);
    m_Mesh->MarkChanged();
  }
  if (m_SurfaceLine && m_SurfaceLine->vertices.size() == vectors_.size()) {
    for (int i = from; i < to; ++i) {
      m_SurfaceLine->vertices[2 * i].y = nodeYs_[i] - kSurfaceLineDepth;
      m_SurfaceLine->vertices[2 * i + 1].y = nodeYs_[i];
    }
    m_SurfaceLine->MarkChanged();
  }
  BufferEdge();
}

// Calms the surface towards both ends, whatever the window: the outermost node is set to its rest
// height, and the share of the wave that is kept grows by 1 / kBufferedNodes with each node
// inwards.
void Water::BufferEdge() {
  const int n = m_NodeCount;
  for (int i = 0; i < kBufferedNodes && i < n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(kBufferedNodes);
    nodeYs_[i] = f * (nodeYs_[i] - tops_[i]) + tops_[i];
    const int r = n - 1 - i;
    nodeYs_[r] = f * (nodeYs_[r] - tops_[r]) + tops_[r];
  }
}

// m_Rigidbodies and m_FloatingObjects are parallel lists, so both are erased at the same index.
// After an erase k stays, since the next pair has moved into its place. WaterPhysics relies on
// this pass to use both pointers untested.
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
  // Lift is reckoned from the flat top edge, not from the waves, so a ripple does not rock a
  // floating body.
  const float surface = m_Transform->TransformPoint({size_.x / 2, size_.y / 2, 0}).y;
  for (size_t k = 0; k < m_Rigidbodies.size(); ++k) {
    engine::Rigidbody2D* r = m_Rigidbodies[k].Get();
    FloatingObject* o = m_FloatingObjects[k].Get();
    const float mass = r->mass();
    // With the surface at 0, a box 1 high centred at -0.2 and no sinking depth has its bottom at
    // -0.7 and a depth of 0.7. Lift equals weight when depth equals density, so a density of 0.5
    // rests half under water.
    const float bottom = o->m_Pos().y - o->size_.y / 2;
    // A flat float box is either under the surface or not.
    const float depth = o->size_.y > 0 ? engine::Clamp01((surface - bottom - o->sinikDepth_) / o->size_.y)
                                       : (surface - bottom - o->sinikDepth_ > 0 ? 1.0f : 0.0f);
    // No density, no lift: an infinite force would throw the body out of the world.
    const float lift = o->density_ > 0 ? depth * mass * r->gravityScale() * m_Gravity / o->density_ : 0.0f;
    const Vec2 drag = r->velocity() * (-drag_ * mass);
    r->AddForce(Vec2{0, lift} + drag);
    // Turns the body upright by the shorter way: a rotation of 350 counts as -10 and gets a
    // positive torque.
    if (o->fixRotation_) r->AddTorque(-SignedAngle(r->rotation()) * mass);
    r->AddTorque(-r->angularVelocity() * angularDrag_, engine::ForceMode2D::Force);
  }
}

// Turns the motion of something at local x into a change of one node's speed, and by chance into
// spray and sound. An xpos outside the surface, or NaN, is ignored.
void Water::Splash(float xpos, Vec2 velocity) {
  if (type_ == Type::Animation || m_Inert || !Started()) return;
  const int n = m_NodeCount;
  const Vec2 v = velocity * 0.1f;
  const float vx = std::clamp(v.x * velocityScale_.x, -0.05f * maxVelocity_.x, 0.05f * maxVelocity_.x);
  const float vy = std::clamp(v.y * velocityScale_.y, -0.05f * maxVelocity_.y, 0.05f * maxVelocity_.y);
  const float first = nodeXs_[0], last = nodeXs_[n - 1];
  if (!(xpos >= first && xpos <= last)) return;
  // Float error at the right end can round to N: the last node takes it.
  const int i = std::min(NodeIndex(static_cast<double>(xpos - first) / (last - first) * (n - 1), n), n - 1);
  // The vertical part passes on its direction, the sideways part can only lift: vy = -0.5 and vx =
  // 0.5 give -0.4 + 0.1 = -0.3.
  velocities_[i] += vy * 0.8f + std::fabs(vx) * 0.2f;

  // The ripple above is made in any case; only spray and sound depend on the rate.
  if (!splash_ || !(engine::Random::Value() < splashRate_)) return;
  const float life = std::fabs(vx) * 2 + 0.5f + std::fabs(vy) * 4;
  auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  const float now = static_cast<float>(engine::GameTime().time);
  if (renderer && renderer->isVisible() && splashAudio_ && type_ == Type::Interaction &&
      now - m_LastWaterAudioTime > engine::Random::Range(0.15f, 0.3f)) {
    PlayOnBody(splashAudio_, life * 0.5f);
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
  const Vec3 at = m_Transform->TransformPoint({nodeXs_[node], nodeYs_[node] - 0.5f, 0});
  // Our emitters throw along their up axis: tilting it by the clamped angle from the
  // vertical sends the droplets the way the body moves.
  const float tilt = std::clamp(vx * 45, -75.0f, 75.0f);
  engine::GameObject* spray = engine::Instantiate(*splash_, at, engine::Quat::Euler(0, 0, -tilt), gameObject());
  if (!spray) return;
  if (auto* particles = spray->GetComponent<engine::ParticleSystem>()) {
    particles->startColor = color_;
    const float speed = std::fabs(vy * 2.5f) + 1;
    // The square makes hard hits throw much faster: vy = -0.5 gives 2.25 and a start speed of
    // about 10.06, while no vertical motion gives 6.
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
  // The water has a box and a polygon trigger, so the same object can enter more than once; a
  // second entry in the lists would double its lift.
  for (auto& listed : m_FloatingObjects)
    if (listed.Get() == floating) return;
  auto* body = object->GetComponent<engine::Rigidbody2D>();
  if (intoWaterAudio_ && type_ == Type::Interaction)
    PlayOnBody(intoWaterAudio_, body ? body->velocity().Length() * 0.05f : 1.0f);
  if (!body) return;  // nothing to lift
  m_Rigidbodies.push_back(body);
  m_FloatingObjects.push_back(floating);
}

// Takes out both halves of the pair at the same index. An object that was not listed, such as one
// without a body, changes nothing.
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

// The ranges limit each number alone; GeometryFault, registered as the check, also tests how the
// wave settings act together and whether the stored geometry fits them.
void RegisterWater(engine::Registry& r) {
  using W = Water;
  r.Register<W>("Water")
      .Enum("_Type", &W::type_, W::kTypeNames)
      .Enum("_Shape", &W::shape_, W::kShapeNames)
      .Field("_Color", &W::color_)
      .Field("_Size", &W::size_, {0, 1000})
      .Field("_EdgeCount", &W::edgeCount_, {W::kMinEdgeCount, W::kMaxEdgeCount})
      .Field("_MaxActiveNodes", &W::maxActiveNodes_, {1, W::kMaxEdgeCount + 1})
      .Field("_Tension", &W::tension_, {0, 1})
      .Field("_Damping", &W::damping_, {0, 1})
      .Field("_Spread", &W::spread_, {0, 0.5})
      .Field("_IdleWaveNum", &W::idleWaveNum_, {0, W::kMaxIdleWaves})
      .Field("_IdleWaveForce", &W::idleWaveForce_, {0, 1})
      .Field("_IdleWavesSpeed", &W::idleWavesSpeed_, {0, 1000})
      .Field("_Splash", &W::splash_)
      .Field("_SplashRate", &W::splashRate_, {0, 1})
      .Field("_SplashAudio", &W::splashAudio_)
      .Field("_IntoWaterAudio", &W::intoWaterAudio_)
      .Field("_VelocityScale", &W::velocityScale_, {0, 100})
      .Field("_MaxVelocity", &W::maxVelocity_, {0, 1000})
      .Field("_UsePhysics", &W::usePhysics_)
      .Field("_Drag", &W::drag_, {0, 100})
      .Field("_AngularDrag", &W::angularDrag_, {0, 100})
      .Field("_NodeXs", &W::nodeXs_)
      .Field("_NodeYs", &W::nodeYs_)
      .Field("_Velocities", &W::velocities_)
      .Field("_Accelerations", &W::accelerations_)
      .Field("_Tops", &W::tops_)
      .Field("_Bottoms", &W::bottoms_)
      .Field("_Vectors", &W::vectors_)
      .Field("_ColliderPoints", &W::colliderPoints_)
      .Check(&W::GeometryFault)
      .State("m_Gravity", &W::m_Gravity)
      .State("m_Rigidbodies", &W::m_Rigidbodies)
      .State("m_FloatingObjects", &W::m_FloatingObjects)
      .State("m_Colliders", [](const W& w) { return static_cast<int>(w.m_Colliders.size()); })
      .State("m_NodeCount", &W::m_NodeCount)
      .State("m_NodeFrom", &W::m_NodeFrom)
      .State("m_NodeTo", &W::m_NodeTo)
      .State("m_MinX", &W::m_MinX)
      .State("m_MaxX", &W::m_MaxX)
      .State("m_EdgeUnit", &W::m_EdgeUnit)
      .State("m_LastWaterAudioTime", &W::m_LastWaterAudioTime)
      .State("m_IdleWaveCounter", &W::m_IdleWaveCounter)
      .State("m_LastIdleWaveColumn", &W::m_LastIdleWaveColumn)
      .State("m_Inert", &W::m_Inert);
}

}  // namespace game
