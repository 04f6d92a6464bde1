// A cloud drifting across an endless sky: when it drifts off one side of the camera,
// or the camera leaves it behind, it comes back in on the other side at a new height
// band position, speed and size, sometimes after hiding for a while.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DriftingCloud final : public engine::Behaviour {
 public:
  float moveWidth_ = 80;  // authored for a 4:3 screen, widened for the camera's shape
  float minSpeed_ = 0.1f;
  float maxSpeed_ = 0.5f;

  float m_Speed = 0;
  engine::Transform* m_Transform = nullptr;  // own transform: lives as long as this behaviour
  engine::WeakRef<engine::GameObject> m_Camera;
  float m_Y = 0;
  bool m_HideFlag = false;
  engine::WeakRef<engine::SpriteRenderer> m_Sprite;

  void Start() override;
  void FixedUpdate() override;

 private:
  void ReEnter(float side);
  void PlaceAt(float side);
  void Show(float side);
  void SetTouchable(bool touchable);
};

void RegisterDriftingCloud(engine::Registry& r);

}  // namespace game
