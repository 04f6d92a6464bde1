// A scene object: a transform, a name, a tag, a layer, an active flag, children
// and components. Parents own their children; scenes own the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // A new root object in the active scene, already awake.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // First active object of that name in any loaded scene, or a path "Root/Child".
  static GameObject* Find(std::string_view nameOrPath);

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }

  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  // The live scene the object belongs to; null for templates held as assets.
  Scene* scene() const { return m_scene; }
  GameObject* parent() const { return m_parent; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
  // Path of names from the root ("UI Root/Play").
  std::string Path() const;

  template <typename T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_children)
      if (child->IsAlive())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent up to the root.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  // Builds trees off-scene (content loading, copies): no callbacks run until the
  // tree is adopted into a scene (Engine::AdoptTree).
  GameObject* AttachChild(std::unique_ptr<GameObject> child);

  // Calls the named handler on every behaviour of this object. No receiver is required.
  void SendMessage(std::string_view name, const MessageArg& arg = {});
  // The same on this object and every active descendant.
  void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

 private:
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy && m_scene) return;
    for (auto& c : m_components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : m_children)
      if (child->IsAlive()) child->CollectInChildren<T>(out, includeInactive);
  }

  friend class Transform;
  friend class Engine;
  friend class Scene;

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_dontDestroyOnLoad = false;
  Scene* m_scene = nullptr;
  GameObject* m_parent = nullptr;
  Transform m_transform{this};
  std::vector<std::unique_ptr<GameObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
