/*
 * Walks and edits the tree of scene objects and converts between local and world space. The tree
 * itself lives in the owning objects: a parent, or the scene for a root, holds its children by
 * unique_ptr, so moving a node means moving that pointer between lists. Local values are the
 * source of truth. Setters change them and mark the subtree stale, and the next world query
 * refreshes the node after its ancestors.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform* Transform::parent() const {
  return m_owner->m_parent ? &m_owner->m_parent->m_transform : nullptr;
}

int Transform::childCount() const { return static_cast<int>(m_owner->m_children.size()); }

Transform* Transform::GetChild(int index) const {
  auto& children = m_owner->m_children;
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[index]->m_transform;
}

// Takes the first living child with a matching name at each level and never backtracks to a later
// sibling of the same name. Empty parts are skipped, so "Body//Wheel" equals "Body/Wheel" and an
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (auto& child : at->m_owner->m_children)
      if (child->IsAlive() && child->name() == name) {
        next = &child->m_transform;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
  GameObject* o = m_owner;
  while (o->m_parent) o = o->m_parent;
  return &o->m_transform;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

void Transform::MarkDirty() {
  // Stopping here is sound because refreshing a node first refreshes its ancestors, so nothing
  // below a stale node can be fresh.
  if (m_dirty) return;
  m_dirty = true;
  for (auto& child : m_owner->m_children) child->m_transform.MarkDirty();
}

void Transform::Refresh() const {
  // The same arithmetic as walking up the parents on every query, done once per change.
  const uint64_t version = m_world.version + 1;
  if (Transform* p = parent()) {
    // World() refreshes a stale parent first, so the recursion climbs only as far as the first
    // fresh ancestor.
    const WorldValues& up = p->World();
    m_world = {p->TransformPoint(m_localPosition), (up.rotation * m_localRotation).Normalized(),
               Vec3::Scale(up.scale, m_localScale), version};
  } else {
    m_world = {m_localPosition, m_localRotation, m_localScale, version};
  }
  m_dirty = false;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  m_localPosition = p ? p->InverseTransformPoint(world) : world;
  MarkDirty();
}

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  m_localRotation = p ? (Quat::Inverse(p->rotation()) * world).Normalized() : world.Normalized();
  MarkDirty();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: unrotated with scale 2 and position x 1, local x 3 becomes 7.
  // The inverse undoes this in reverse order, (7 - 1) / 2 = 3.
  Vec3 inParent = m_localRotation * Vec3::Scale(m_localScale, local) + m_localPosition;
  Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 unrotated = Quat::Inverse(m_localRotation) * (inParent - m_localPosition);
  // An axis scaled to 0 has no inverse, so its coordinate comes back as 0 instead of infinity or
  // NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
          safeDiv(unrotated.z, m_localScale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = m_owner;
  GameObject* target = newParent ? newParent->m_owner : nullptr;
  if (target == self->m_parent) return;
  // IsChildOf counts the transform itself, so this also refuses making an object its own parent.
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle

  // Read before the parent changes, since afterwards these would be derived from the new parent.
  // Reading also refreshes this node, so the MarkDirty below really reaches the children.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  Scene* oldScene = self->m_scene;

  // Move ownership from the old parent (or scene roots) to the new one.
  std::vector<std::unique_ptr<GameObject>>* from =
      self->m_parent ? &self->m_parent->m_children : (oldScene ? &oldScene->m_roots : nullptr);
  std::unique_ptr<GameObject> owned;
  if (from) {
    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == self; });
    if (it != from->end()) {
      owned = std::move(*it);
      from->erase(it);
    }
  }
  if (!owned) return;  // not owned by a tree we know: leave it where it is

  self->m_parent = target;
  MarkDirty();
  if (target) {
    target->m_children.push_back(std::move(owned));
  } else if (oldScene) {
    oldScene->m_roots.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // World scale 6 under a parent of scale 2 gives local 3; under a parent axis of 0 the world
    // number is kept as the local one.
    m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                    safeDiv(worldScale.z, parentScale.z)};
    MarkDirty();
  }
  if (Engine::HasCurrent()) Engine::Current().Reparented(*self, oldScene);
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = m_owner;
  auto* list = self->m_parent ? &self->m_parent->m_children
                              : (self->m_scene ? &self->m_scene->m_roots : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == self; });
  if (it == list->end()) return;
  auto owned = std::move(*it);
  list->erase(it);
  // Clamped after the removal, so the index counts the other siblings: with three in the list, 5
  // becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(owned));
}

}  // namespace engine
