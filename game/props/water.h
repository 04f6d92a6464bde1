// A body of water: a 2D mesh whose surface is a row of spring-connected nodes. The surface
// ripples by itself with travelling idle waves, makes waves and spray where the car plunges
// in or leaves, and lifts and slows every FloatingObject in it. Only the nodes near the
// camera are simulated, so a long river costs no more than a pond.
//
// The geometry (node arrays, mesh, trigger columns) is built by CreateWater() when the
// content is baked and stored with the scene; the run starts from the stored arrays. A body
// whose stored geometry is missing or does not fit its settings stays still and inert.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {
class Camera;
class Collider2D;
class Registry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class FloatingObject;

class Water final : public engine::Behaviour {
 public:
  enum class Type : int32_t { Animation = 0, Interaction = 1 };
  static inline const engine::EnumNames kTypeNames = {{"Animation", 0}, {"Interaction", 1}};
  enum class Shape : int32_t {
    Rectangle = 0,
    BottomEllipse = 1,
    RightHalfBottomEllipse = 2,
    LeftHalfBottomEllipse = 3,
    TopEllipse = 4
  };
  static inline const engine::EnumNames kShapeNames = {
      {"Rectangle", 0}, {"BottomEllipse", 1}, {"RightHalfBottomEllipse", 2}, {"LeftHalfBottomEllipse", 3},
      {"TopEllipse", 4}};

  static constexpr int kMinEdgeCount = 5;  // the edge buffer needs six nodes
  static constexpr int kMaxEdgeCount = 20000;  // a river of 200 world units at ten nodes a unit
  static constexpr int kMaxIdleWaves = 64;
  static constexpr int kProbeSteps = 1500;      // 30 s of ringing a test surface
  static constexpr float kProbeLimit = 50;      // a ripple of 1 never grows this high on a sound surface
  static constexpr int kSpreadPasses = 8;
  static constexpr int kBufferedNodes = 6;  // nodes eased towards rest at each end
  static constexpr int kWarmUpSteps = 60;   // steps run at build time so the stored surface moves

  // Settings.
  Type type_ = Type::Interaction;  // scenery only, or interactive
  Shape shape_ = Shape::Rectangle;
  engine::Color color_{0.18f, 0.53f, 0.87f, 0.6f};  // water and spray
  engine::Vec2 size_;                               // width and height, centred on the origin
  int edgeCount_ = 0;                               // surface segments; N = _EdgeCount + 1 nodes
  int maxActiveNodes_ = 200;                        // width of the simulated window, in nodes
  float tension_ = 0.02f;
  float damping_ = 0.04f;
  float spread_ = 0.05f;       // share of a height difference passed on per spreading pass
  int idleWaveNum_ = 0;        // idle waves travelling at once; 0: none
  float idleWaveForce_ = 0;    // push of an idle wave
  float idleWavesSpeed_ = 0;   // nodes per second
  std::shared_ptr<engine::Prefab> splash_;  // spray effect; none: no spray
  float splashRate_ = 0.1f;                 // chance that a splash throws spray
  std::shared_ptr<engine::AudioClip> splashAudio_;
  std::shared_ptr<engine::AudioClip> intoWaterAudio_;
  engine::Vec2 velocityScale_{1, 1};
  engine::Vec2 maxVelocity_{30, 30};
  bool usePhysics_ = true;  // floating objects get buoyancy
  float drag_ = 0.4f;
  float angularDrag_ = 0.1f;

  // Stored geometry, in the body's own coordinates; N entries unless stated.
  std::vector<float> nodeXs_;
  std::vector<float> nodeYs_;          // current surface height
  std::vector<float> velocities_;      // per physics step
  std::vector<float> accelerations_;   // last acceleration
  std::vector<float> tops_;            // rest height of the surface
  std::vector<float> bottoms_;         // height of the bed
  std::vector<engine::Vec3> vectors_;  // 2N mesh vertices: bed, surface, bed, surface, ...
  std::vector<engine::Vec2> colliderPoints_;  // outline of the TopEllipse shape

  // Run-time state.
  float m_Gravity = 0;
  engine::Transform* m_Transform = nullptr;
  std::vector<engine::WeakRef<engine::Rigidbody2D>> m_Rigidbodies;
  std::vector<engine::WeakRef<FloatingObject>> m_FloatingObjects;  // parallel to m_Rigidbodies
  std::vector<engine::WeakRef<engine::GameObject>> m_Colliders;    // the trigger columns
  std::shared_ptr<engine::Mesh> m_Mesh;
  int m_NodeCount = 0;
  int m_NodeFrom = 0;
  int m_NodeTo = 0;
  float m_MinX = 0;
  float m_MaxX = 0;
  float m_EdgeUnit = 0;
  float m_LastWaterAudioTime = 0;
  float m_IdleWaveCounter = 0;
  int m_LastIdleWaveColumn = -1;
  std::vector<float> m_IdleForces;
  engine::WeakRef<engine::Camera> m_CameraTra;  // the main camera
  bool m_Inert = false;  // the stored geometry is unusable: nothing moves, nothing floats
  // The light line along the surface, drawn just above the body by a child "Surface".
  std::shared_ptr<engine::Mesh> m_SurfaceLine;
  static constexpr float kSurfaceLineDepth = 0.12f;

  // Builds the geometry from the settings: arrays, mesh, colliders and trigger columns.
  // An authoring operation: the content bake runs it, the game never does.
  void CreateWater();
  // Disturbs the surface at `xpos` (own x) by a body moving at `velocity`; may throw spray.
  void Splash(float xpos, engine::Vec2 velocity);

  // "" when the settings make a surface that stays finite, else what is wrong with them.
  // The content bake refuses what this refuses, in the same words.
  std::string SettingsFault() const;
  // "" when the settings are sound and the stored geometry fits them, else what is wrong.
  std::string GeometryFault() const;
  // The mesh of the stored vertices: texture coordinates and two triangles per segment.
  static std::shared_ptr<engine::Mesh> BuildMesh(const std::vector<engine::Vec3>& vectors, int edgeCount);

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  // One step of the surface alone (window, idle wave, wave law, surface update), with the
  // physics step time `dt`. FixedUpdate runs it and then the buoyancy.
  void StepSurface(float dt);

  // The parts of a step, in the order a step runs them.
  void UpdateRange();
  void IdleWave(float dt);
  void WaveLaw();
  void UpdateWater();
  void BufferEdge();
  void WaterPhysics();

 private:
  void Init();
  bool IdleWavesFit() const;
  void MakeSurfaceLine();
  void RemoveTriggers();
  void BuildOutline();
  void BuildTriggers();
  void PlayOnBody(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  void ThrowSpray(int node, float vx, float vy, float life);
  void DropGone();  // forgets floating pairs whose body or behaviour is gone
  bool Started() const { return m_Transform != nullptr; }

  std::vector<float> m_LeftDeltas;   // spreading scratch, N each
  std::vector<float> m_RightDeltas;
};

void RegisterWater(engine::Registry& r);

}  // namespace game
