// Position, rotation and scale of a scene object, local to its parent.
// World position, rotation and scale are kept: every change marks the object and its
// children, and the next query of a marked object derives them once from its parent's.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform final {
 public:
  explicit Transform(GameObject* owner) : m_owner(owner) {}

  GameObject* gameObject() const { return m_owner; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child by path of names ("Body/Wheel L"), relative to this transform.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  // Keeps the world position, rotation and scale when worldPositionStays.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetSiblingIndex(int index);

  Vec3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    MarkDirty();
  }
  Quat localRotation() const { return m_localRotation; }
  void SetLocalRotation(Quat q) {
    m_localRotation = q.Normalized();
    MarkDirty();
  }
  Vec3 localScale() const { return m_localScale; }
  void SetLocalScale(Vec3 s) {
    m_localScale = s;
    MarkDirty();
  }
  Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) {
    m_localRotation = Quat::Euler(degrees);
    MarkDirty();
  }

  Vec3 position() const { return World().position; }
  void SetPosition(Vec3 world);
  Quat rotation() const { return World().rotation; }
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // World scale, exact when no parent is both rotated and non-uniformly scaled.
  Vec3 lossyScale() const { return World().scale; }

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(rotation()) * world; }

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates about the object's own axes by Euler degrees.
  void Rotate(Vec3 degrees) { SetLocalRotation(m_localRotation * Quat::Euler(degrees)); }

  // The kept world values of this object and everything below it are stale: called by
  // every local change and whenever the object gets another parent.
  void MarkDirty();
  // Changes whenever the world values do: a cache of something derived from them (a
  // renderer's bounds) is still good while this number is the same.
  uint64_t worldVersion() const { return World().version; }

 private:
  struct WorldValues {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    uint64_t version = 0;
  };
  const WorldValues& World() const {
    if (m_dirty) Refresh();
    return m_world;
  }
  void Refresh() const;

  GameObject* m_owner;
  Vec3 m_localPosition;
  Quat m_localRotation;
  Vec3 m_localScale = Vec3::One();
  // A marked object has only marked children, so marking stops at the first marked one.
  mutable WorldValues m_world;
  mutable bool m_dirty = true;
};

}  // namespace engine
