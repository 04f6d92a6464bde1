/*
 * Implements the object tree: lookup by name or path, activation, attaching components and
 * children, and message delivery. Once an object has a scene and an engine is current, activation
 * changes and new components are handed to the engine. Without either, only the flags and links
 * here change. Objects marked destroyed can stay in the lists for a while, so walks over them test
 * IsAlive.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go first, while their owner is still whole.
  m_children.clear();
  // Members are otherwise destroyed in reverse order of declaration, which would take the
  // components before the children.
  m_components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& engine = Engine::Current();
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    // "Root/A/B" splits at the first slash into the root "Root" and the rest "A/B", which that
    // root's transform resolves. An inactive match does not end the search, so a later root of the
    // same name can still supply the object.
    std::string_view rootName = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string_view rest = nameOrPath.substr(nameOrPath.find('/') + 1);
    for (auto& scene : engine.scenes())
      for (auto& root : scene->roots()) {
        if (found || !root->IsAlive() || root->name() != rootName) continue;
        Transform* t = root->transform().Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
      }
    return found;
  }
  engine.ForEachObject(
      [&](GameObject* o) {
        // The walk is not stopped by a match, so the test on found keeps the first one.
        if (!found && o->name() == nameOrPath) found = o;
      },
      false);
  return found;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  if (m_scene && Engine::HasCurrent()) {
    Engine::Current().HierarchyActiveChanged(*this);
  } else {
    // Off-scene trees keep their flags right without running callbacks.
    struct Walk {
      static void Run(GameObject& o, bool parentActive) {
        o.m_activeInHierarchy = parentActive && o.m_activeSelf;
        for (auto& c : o.m_children) Run(*c, o.m_activeInHierarchy);
      }
    };
    // A root counts as having an active parent. A child whose own flag is off stays inactive when
    // its parent is switched on.
    Walk::Run(*this, m_parent ? m_parent->m_activeInHierarchy : true);
  }
}

std::string GameObject::Path() const {
  std::string path = m_name;
  for (const GameObject* p = m_parent; p; p = p->m_parent) path = p->m_name + "/" + path;
  return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set before the engine hears of the component, so anything run by ComponentAdded
  // can already reach its object.
  raw->m_gameObject = this;
  m_components.push_back(std::move(component));
  if (m_scene && Engine::HasCurrent()) Engine::Current().ComponentAdded(*raw);
  return raw;
}

GameObject* GameObject::AttachChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->m_parent = this;
  raw->m_transform.MarkDirty();
  raw->m_activeInHierarchy = raw->m_activeSelf && m_activeInHierarchy;
  m_children.push_back(std::move(child));
  return raw;
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  // Indexed, with the size read again each time, because a handler may add components and
  // reallocate the vector, which would invalidate iterators.
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (!c->IsAlive()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->ReceiveMessage(name, arg);
  }
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
  // An inactive object ends the broadcast for its whole subtree.
  if (!IsAlive() || !m_activeInHierarchy) return;
  SendMessage(name, arg);
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->BroadcastMessage(name, arg);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : m_roots)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

}  // namespace engine
