/*
 * Copies an object tree in two passes and places the result in a scene. CopyStructure first builds
 * the objects and components and notes which copy belongs to which original; CloneTree then copies
 * the field values, using those notes to redirect references. The Instantiate overloads clone
 * first and then hand the copy to the engine's AdoptTree, with a world pose set beforehand where
 * one is wanted.
 */
#include "engine/content/instantiate.h"

#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {

class TreeMap final : public RemapContext {
 public:
  // An object that is not in the map lies outside the copied tree or was left out of the copy, so
  // the reference keeps its original target.
  Object* Map(Object* original) const override {
    if (!original) return nullptr;
    auto it = m_map.find(original);
    return it == m_map.end() ? original : it->second;
  }
  void Add(const Object* from, Object* to) { m_map.emplace(from, to); }

 private:
  std::unordered_map<const Object*, Object*> m_map;
};

struct ComponentPair {
  const Component* from;
  Component* to;
  const TypeInfo* type;
};

// Fills `pairs` with the components whose fields are still to be copied. Dead components and
// children are left out, as are components whose type has no create function.
std::unique_ptr<GameObject> CopyStructure(const GameObject& from, TreeMap& map, std::vector<ComponentPair>& pairs) {
  auto to = std::make_unique<GameObject>(from.name());
  to->SetTag(from.tag());
  to->SetLayer(from.layer());
  Transform& t = to->transform();
  t.SetLocalPosition(from.transform().localPosition());
  t.SetLocalRotation(from.transform().localRotation());
  t.SetLocalScale(from.transform().localScale());
  if (!from.activeSelf()) to->SetActive(false);
  map.Add(&from, to.get());

  for (auto& c : from.components()) {
    if (!c->IsAlive()) continue;
    const TypeInfo* type = Registry::Instance().Find(typeid(*c));
    if (!type || !type->create) {
      Log::Warning("A copy of \"" + from.Path() + "\" leaves out a component of an unregistered type.");
      continue;
    }
    Component* copy = to->AddComponent(type->create());
    map.Add(c.get(), copy);
    pairs.push_back({c.get(), copy, type});
  }
  for (auto& child : from.children())
    if (child->IsAlive()) to->AttachChild(CopyStructure(*child, map, pairs));
  return to;
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
  TreeMap map;
  std::vector<ComponentPair> pairs;
  auto root = CopyStructure(original, map, pairs);
  // Waits until the whole tree exists: a field on the root may refer to a child, whose copy would
  // not be in the map yet during the first pass.
  for (auto& p : pairs)
    for (const FieldInfo* f : p.type->AllFields())
      if (f->serialized && f->copy) f->copy(*p.from, *p.to, map);
  return root;
}

namespace {
// Adopts a copy with its world pose set before any creation callback runs.
GameObject* AdoptAt(std::unique_ptr<GameObject> copy, Vec3 position, Quat rotation, GameObject* parent) {
  Engine& engine = Engine::Current();
  Transform& t = copy->transform();
  // Turns the world pose into one relative to the parent: under an unrotated, unscaled parent at
  // (5, 0, 0), the position (7, 0, 0) becomes (2, 0, 0). The local scale stays as copied.
  if (parent) {
    t.SetLocalPosition(parent->transform().InverseTransformPoint(position));
    t.SetLocalRotation(Quat::Inverse(parent->transform().rotation()) * rotation);
  } else {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
  }
  // A parent that is in no scene itself leads to the active scene.
  Scene& scene = parent && parent->scene() ? *parent->scene() : engine.activeScene();
  return engine.AdoptTree(std::move(copy), scene, parent);
}
}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  auto copy = CloneTree(original);
  // Without a parent the copied local transform is used as it stands, even when worldPositionStays
  // is set.
  if (worldPositionStays && parent)
    return AdoptAt(std::move(copy), original.transform().position(), original.transform().rotation(), parent);
  Engine& engine = Engine::Current();
  Scene& scene = parent && parent->scene() ? *parent->scene() : engine.activeScene();
  return engine.AdoptTree(std::move(copy), scene, parent);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  if (!prefab.root) return nullptr;
  return Instantiate(*prefab.root, parent, false);
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  if (!prefab.root) return nullptr;
  return AdoptAt(CloneTree(*prefab.root), position, rotation, parent);
}

}  // namespace engine
