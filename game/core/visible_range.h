// On a child with a renderer: switches its prop (the parent at start) on while the
// range is on screen and off while it is not, so props far from the car cost nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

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

void RegisterVisibleRange(engine::Registry& r);

}  // namespace game
