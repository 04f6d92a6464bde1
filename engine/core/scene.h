// A loaded scene: a name and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene final {
 public:
  explicit Scene(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  bool isLoaded() const { return m_loaded; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
  // Roots that are still alive, in scene order.
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string m_name;
  bool m_loaded = true;
  std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
