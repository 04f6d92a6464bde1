// Relays that turn the engine's contact and visibility reports on one object into
// events that any other behaviour can subscribe to, and the small helpers the scenes
// carry: switching props and animators off while off screen, corner-button layout,
// shader re-linking.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace game {

class Collider2DEvent final : public engine::Behaviour {
 public:
  using Collider2DDelegate = engine::Event<engine::GameObject*, const engine::Collision2D&>;
  using Trigger2DDelegate = engine::Event<engine::GameObject*, engine::Collider2D*>;

  // The relay of `go`, added when it has none.
  static Collider2DEvent* Get(engine::GameObject* go);

  Collider2DDelegate Event_ColliderEnter2D, Event_ColliderStay2D, Event_ColliderExit2D;
  Trigger2DDelegate Event_TriggerEnter2D, Event_TriggerStay2D, Event_TriggerExit2D;

  void OnCollisionEnter2D(const engine::Collision2D& other) override;
  void OnCollisionStay2D(const engine::Collision2D& other) override;
  void OnCollisionExit2D(const engine::Collision2D& other) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

class VisibleEvent final : public engine::Behaviour {
 public:
  static VisibleEvent* Get(engine::GameObject* go);

  engine::Event<> Event_BecameVisible, Event_BecameInvisible;

  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  // The invisibility reports of the shutdown raise nothing.
  void OnApplicationQuit() override { SetEnabled(false); }
};

// On a child with a renderer: switches its prop (the parent at start) on while the
// range is on screen and off while it is not.
class VisibleRange final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> target_;
  std::string m_StartName;

  // "Visible Root" of the current scene, made by its first range.
  static engine::Transform* VisibleRoot();

  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  bool RendererVisible() const;
  void Rename(bool visible);
  bool m_Started = false;
};

// Keeps the object's animator off while the object is off screen.
class AutoAnimatorEnable final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::Animator> m_Animator;

  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

class Detection final : public engine::Behaviour {
 public:
  enum class DeviceType { None = 0, Home = 1, Ad = 2, AdClose = 3, Rate = 4 };
  DeviceType m_DeviceType = DeviceType::None;

  // Device-specific placement of corner buttons: nothing to do on the devices we ship for.
  static void DetectionDeviceModel(engine::GameObject*, DeviceType) {}
  static void DetectionDeviceModel(engine::GameObject*, std::function<void()>, bool iphonex = true) { (void)iphonex; }
  // Moves a corner button to the x of its kind, keeping y and z.
  static void Adapter(engine::GameObject* go, DeviceType type);
};

// Gives each material of the object's renderer the running game's shader of the same name.
class ApplyCustomShader final : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Material>> m_Materials;
  std::vector<std::string> m_Shaders;

  void Start() override;
};

class ShowResolution final : public engine::Behaviour {
 public:
  void Awake() override;
};

class ParticleDepth final : public engine::Behaviour {};
class HideAndroidButtons final : public engine::Behaviour {};

void RegisterRelayComponents();

}  // namespace game
