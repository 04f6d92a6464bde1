// Base of everything the engine owns and destroys (scene objects, components),
// and the weak reference through which game code holds them across frames.
//
// A destroyed object counts as absent everywhere: its weak references read as
// null from the moment of destruction, even while its memory is still kept until
// the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and its weak references; `target` is cleared on destruction.
struct ObjectHandle {
  Object* target = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (immediately or at the end of a frame).
  bool IsAlive() const { return m_handle->target != nullptr; }
  uint64_t InstanceId() const { return m_id; }
  const std::shared_ptr<ObjectHandle>& Handle() const { return m_handle; }

 protected:
  // Cuts every weak reference; called once by the engine when the object dies.
  void MarkDestroyed() { m_handle->target = nullptr; }
  friend class Engine;
  friend class GameObject;

 private:
  std::shared_ptr<ObjectHandle> m_handle;
  uint64_t m_id;
};

// Weak reference: tests false once the target is destroyed. Cheap to copy.
template <typename T>
class WeakRef final {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* target) : m_handle(target ? target->Handle() : nullptr) {}
  template <typename U>
  WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (!m_handle || !m_handle->target) return nullptr;
    return static_cast<T*>(m_handle->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  std::shared_ptr<ObjectHandle> m_handle;
};

}  // namespace engine
