/*
 * Awake decides once whether bounds apply and fits them to the camera's aspect; LateUpdate then
 * places the camera each frame from its own position and the target's. The offsets are added
 * before the clamp, so they cannot push the camera past the bounds.
 */
#include "game/drive/camera_follow.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace game {

void CameraFollow::Awake() {
  m_Transform = &transform();
  if (maxXAndY_ == engine::Vec2{} && minXAndY_ == engine::Vec2{}) {
    m_Limit = false;
    return;
  }
  m_Limit = true;
  engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
  // Bounds are still applied here, just as authored.
  if (!camera || defaultResolution_.y == 0) return;
  // How much farther the view reaches to each side than on the authored screen shape.
  const float w = (camera->aspect() - defaultResolution_.x / defaultResolution_.y) * camera->orthographicSize;
  // With an orthographic size of 5 on a 16:9 screen, against the default 4:3, w is about (1.78 -
  // 1.33) * 5 = 2.2: both sides move in by that much and the view ends at the same world edge. A
  // narrower screen makes w negative and widens the range.
  maxXAndY_.x -= w;
  minXAndY_.x += w;
}

void CameraFollow::LateUpdate() {
  engine::GameObject* target = target_.Get();
  if (!target) return;
  const float t = static_cast<float>(engine::GameTime().unscaledTime);
  const engine::Vec3 at = m_Transform->position();
  const engine::Vec3 to = target->transform().position();
  auto lerp = [](float a, float b, float k) { return a + (b - a) * std::clamp(k, 0.0f, 1.0f); };
  float x = lerp(at.x, to.x, t * xSmooth_) + xOffset_;
  float y = lerp(at.y, to.y, t * ySmooth_) + yOffset_;
  if (m_Limit) {
    // The minimum wins when the bounds cross.
    x = std::max(std::min(x, maxXAndY_.x), minXAndY_.x);
    // The y bounds need no fitting, because the orthographic size fixes the view's height on any
    // screen shape.
    y = std::max(std::min(y, maxXAndY_.y), minXAndY_.y);
  }
  m_Transform->SetPosition({x, y, at.z});
}

void RegisterCameraFollow(engine::Registry& r) {
  r.Register<CameraFollow>("CameraFollow")
      .Field("_DefaultResolution", &CameraFollow::defaultResolution_)
      .Field("_XSmooth", &CameraFollow::xSmooth_)
      .Field("_YSmooth", &CameraFollow::ySmooth_)
      .Field("_MaxXAndY", &CameraFollow::maxXAndY_)
      .Field("_MinXAndY", &CameraFollow::minXAndY_)
      .Field("_Target", &CameraFollow::target_)
      .Field("_XOffset", &CameraFollow::xOffset_)
      .Field("_YOffset", &CameraFollow::yOffset_)
      .State("m_Limit", &CameraFollow::m_Limit);
}

}  // namespace game
