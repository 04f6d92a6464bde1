// Components attach to scene objects; behaviours are components that the engine
// calls at fixed moments of the frame:
//
//   Awake     once, when the object is first active in a live scene (during creation)
//   OnEnable  each time the behaviour becomes enabled and its object active
//   Start     once, at the beginning of the first frame after it was enabled
//   FixedUpdate, then the physics step      each fixed step (0.02 s of game time)
//   Update                                  each frame
//   (timed sequences and tweens advance)
//   LateUpdate                              each frame, after all updates
//   OnBecameVisible / OnBecameInvisible     when its renderer enters / leaves every camera
//   OnOverlay                               after the scene is drawn (immediate-mode drawing)
//   OnDisable, OnDestroy                    when disabled / deactivated, when destroyed
//   OnApplicationPause, OnApplicationQuit   when the system takes the game away / ends it
//
// Contact callbacks are delivered after each physics step, never inside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Optional argument of a message or an animation event.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return m_gameObject; }
  Transform& transform() const;
  // Name of the registered type ("Wheel"), or "" for a type nobody registered.
  std::string_view TypeName() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* m_gameObject = nullptr;
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in a live scene.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame calls a type leaves as they are mark themselves empty on their first run,
  // and the engine calls them no more: most behaviours use one or two of the four.
  virtual void FixedUpdate() { m_emptyCalls |= kFixedUpdateCall; }
  virtual void Update() { m_emptyCalls |= kUpdateCall; }
  virtual void LateUpdate() { m_emptyCalls |= kLateUpdateCall; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  virtual void OnOverlay() { m_emptyCalls |= kOverlayCall; }
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Handlers for SendMessage / BroadcastMessage and animation events, by name.
  using MessageHandler = std::function<void(const MessageArg&)>;
  void OnMessage(std::string name, MessageHandler handler);
  // True when a handler of that name ran.
  bool ReceiveMessage(std::string_view name, const MessageArg& arg);

  // Timed sequences hosted by this behaviour (see sequence.h). Starting one on a
  // behaviour whose object is inactive or destroyed starts nothing and returns none.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 private:
  friend class Engine;
  enum : uint8_t { kFixedUpdateCall = 1, kUpdateCall = 2, kLateUpdateCall = 4, kOverlayCall = 8 };
  uint8_t m_emptyCalls = 0;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_onEnableCalled = false;  // OnEnable ran and OnDisable is still owed
  int m_liveIndex = -1;           // slot in the engine's list of updating behaviours
  int m_sequenceCount = 0;        // timed sequences hosted by this behaviour
  std::vector<std::pair<std::string, MessageHandler>> m_messages;
};

}  // namespace engine
