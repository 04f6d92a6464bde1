/*
 * Keeps a cloud drifting within a band centred on the camera. FixedUpdate moves it and, once it is
 * more than half the band's width away, ReEnter puts it at the opposite edge through PlaceAt. Some
 * re-entries also hide the cloud, and Show brings it back after a delay. While m_HideFlag is set
 * the cloud neither moves nor is tested.
 */
#include "game/props/drifting_cloud.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"

namespace game {

// A hidden cloud is no tap target: the sky there is empty to the child.
void DriftingCloud::SetTouchable(bool touchable) {
  if (auto* area = gameObject()->GetComponent<engine::Collider2D>()) area->SetEnabled(touchable);
}

namespace {

constexpr float kAuthoredAspect = 1.3333334f;
constexpr float kHideChance = 0.7f;  // a re-entry hides when a draw in [0, 1] exceeds this
constexpr float kHiddenFor = 3;
// A re-entered cloud stands this far inside the edge (a share of the width), so that the
// next step's test cannot find it outside again and send it straight back.
constexpr float kInside = 0.01f;

}  // namespace

void DriftingCloud::Start() {
  m_Sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
  m_Transform = &transform();
  engine::Camera* camera = engine::Camera::main();
  m_Camera = camera ? camera->gameObject() : nullptr;
  m_Speed = engine::Random::Range(minSpeed_, maxSpeed_);
  // Drawn once and kept: each re-entry uses this same offset from the camera's height at that
  // moment.
  m_Y = engine::Random::Range(-6.0f, 11.0f);
  // Keeps the band in proportion to the screen: a width of 80 becomes about 106.7 on a 16:9
  // camera.
  if (camera) moveWidth_ = moveWidth_ / kAuthoredAspect * camera->aspect();
}

void DriftingCloud::FixedUpdate() {
  if (m_HideFlag) return;
  engine::GameObject* camera = m_Camera.Get();
  m_Transform->Translate(m_Transform->right() * (engine::GameTime().fixedDeltaTime * m_Speed));
  if (!camera) return;
  const float cx = camera->transform().position().x;
  const float x = m_Transform->position().x;
  const float half = moveWidth_ * 0.5f;
  // Measured from the camera, so a moving camera can trigger this as well as the drift. The side
  // is a share of the width: out on the right gives -0.5, the left edge.
  if (x - cx > half) ReEnter(-0.5f);
  else if (cx - x > half) ReEnter(0.5f);
}

void DriftingCloud::PlaceAt(float side) {
  engine::GameObject* camera = m_Camera.Get();
  if (!camera) return;
  const engine::Vec3 c = camera->transform().position();
  // Points towards the middle from either edge. With a width of 80 and side -0.5, the cloud lands
  // 39.2 left of the camera, 0.8 inside the limit of 40.
  const float inward = side < 0 ? kInside : -kInside;
  m_Transform->SetPosition({c.x + moveWidth_ * (side + inward), m_Y + c.y, m_Transform->position().z});
  m_Speed = engine::Random::Range(minSpeed_, maxSpeed_);
  m_Transform->SetLocalScale(engine::Vec3::One() * engine::Random::Range(0.8f, 1.2f));
}

void DriftingCloud::ReEnter(float side) {
  PlaceAt(side);
  // About three re-entries in ten go on to hide.
  if (engine::Random::Value() <= kHideChance) return;
  m_HideFlag = true;
  if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->SetEnabled(false);
  SetTouchable(false);
  engine::WeakRef<DriftingCloud> self = this;
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(kHiddenFor, [self, side] {
      if (DriftingCloud* cloud = self.Get()) cloud->Show(side);
    });
}

// Places the cloud again because the camera may have moved while it was hidden. It calls PlaceAt
// and not ReEnter, so a cloud that has just been hidden is shown without a new draw.
void DriftingCloud::Show(float side) {
  m_HideFlag = false;
  if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->SetEnabled(true);
  SetTouchable(true);
  PlaceAt(side);
}

void RegisterDriftingCloud(engine::Registry& r) {
  r.Register<DriftingCloud>("DriftingCloud")
      .Field("_MoveWidth", &DriftingCloud::moveWidth_, {0, 10000})
      .Field("_MinSpeed", &DriftingCloud::minSpeed_, {0, 100})
      .Field("_MaxSpeed", &DriftingCloud::maxSpeed_, {0, 100})
      .State("m_Speed", &DriftingCloud::m_Speed)
      .State("m_Camera", &DriftingCloud::m_Camera)
      .State("m_Y", &DriftingCloud::m_Y)
      .State("m_HideFlag", &DriftingCloud::m_HideFlag);
}

}  // namespace game
