/*
 * Runs a hint hand as a two-state machine driven by Update. Each frame the owner's Aim callback
 * says whether a hint is wanted and where; waiting time builds up until Show, after which Place
 * computes the hand's pose from the phase of a repeating cycle. A touch, a withdrawn wish or a
 * blocked screen sends it back to waiting with the count at zero. The component's root stands at
 * the fingertip, and the picture is a child offset from it.
 */
#include "game/core/hint_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/dialogs.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"

namespace game {

namespace {

// The fingertip in the hand's picture, from the picture's centre, in the picture's own
// units: the hand reaches right and down from it.
constexpr engine::Vec2 kTip{-0.48f, 0.76f};
constexpr float kDefaultHalfHeight = 7.68f;  // the cameras' usual orthographic size
constexpr float kHandSize = 1.5f;            // the picture's scale under such a camera
constexpr float kLift = 0.45f;               // how far the fingertip rises off the glass between presses

bool AFingerWentDown() {
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
  return false;
}

// A missing level manager counts as not loading, so it does not hold hints back.
bool Blocked() {
  const MgrLevel* level = Mgr::Level();
  return FadeScene::Veiled() || DialogShown() || (level && level->m_Loading);
}

// Smoothstep: flat at both ends, so movement starts and stops gently; 0.25 gives about 0.16 and
// 0.5 gives 0.5.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// 0 when lifted, 1 when pressed, over the window [a, b] of the cycle with quick edges.
float Pressed(float t, float a, float b) {
  // Both edges begin at their bound: for [0.5, 0.75] the press is 0 at 0.5, full from 0.65 to
  // 0.75, and 0 again at 0.9.
  constexpr float edge = 0.15f;
  return Smooth((t - a) / edge) * (1 - Smooth((t - b) / edge));
}

}  // namespace

HintHand* HintHand::Create(std::string name, Gesture gesture, float delay, Aim aim) {
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
  if (!prefab) {
    engine::Log::Warning(std::string("HintHand: the template \"") + kTemplate + "\" is missing; no hint is shown.");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  HintHand* hand = copy ? copy->GetComponent<HintHand>() : nullptr;
  if (!hand) {
    engine::Log::Warning(std::string("HintHand: the template \"") + kTemplate + "\" carries no HintHand.");
    return nullptr;
  }
  copy->SetName(std::move(name));
  // Gesture and delay from the caller replace the template's values, while the sound and the
  // picture reference stay as the template has them.
  hand->gesture_ = gesture;
  hand->delay_ = delay;
  hand->m_Aim = std::move(aim);
  hand->Hide();
  return hand;
}

engine::Bounds HintHand::BoxOf(const engine::GameObject* o) {
  if (!o) return {};
  engine::Bounds box = engine::Bounds::Around(o->transform().position());
  bool first = true;
  for (const engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>(false)) {
    if (!r->enabled() || !r->HasContent()) continue;
    const engine::Bounds b = r->bounds();
    // The first renderer replaces the position box, so a pivot lying outside the picture does not
    // stretch the result.
    if (first) box = b;
    box.Encapsulate(b.min);
    box.Encapsulate(b.max);
    first = false;
  }
  return box;
}

// The callback is asked even on frames with a touch or a block, so it must cope with being called
// at such times. An empty callback means no hint is wanted.
void HintHand::Update() {
  const bool touched = AFingerWentDown();
  HintAim aim;
  const bool wanted = m_Aim && m_Aim(aim);
  if (touched || !wanted || Blocked()) {
    // After an interruption the full delay has to pass again.
    m_Idle = 0;
    if (m_State == State::Showing) Hide();
    return;
  }
  if (m_State == State::Waiting) {
    m_Idle += engine::GameTime().deltaTime;
    if (m_Idle >= delay_) Show(aim);
    return;
  }
  // The remainder is kept on wrapping, so the rhythm does not drift: 1.59 + 0.02 becomes 0.01.
  m_Phase = std::fmod(m_Phase + engine::GameTime().deltaTime, kCycleSeconds);
  Place(aim);
}

void HintHand::Show(const HintAim& aim) {
  m_State = State::Showing;
  m_Phase = 0;
  if (engine::GameObject* hand = hand_.Get()) hand->SetActive(true);
  // Placed in the same frame as it is switched on, so the picture does not appear at its former
  // spot. The sound plays once per showing, not once per cycle.
  Place(aim);
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(sound_, false, 0.6f, 1);
}

void HintHand::Hide() {
  m_State = State::Waiting;
  m_Phase = 0;
  // Only the child picture is switched off; the root stays active so that Update can go on
  // counting.
  if (engine::GameObject* hand = hand_.Get()) hand->SetActive(false);
}

void HintHand::Place(const HintAim& aim) {
  engine::Camera* camera = engine::Camera::ForLayer(aim.layer);
  if (!camera) camera = engine::Camera::main();
  engine::Bounds box = aim.box;
  engine::Vec3 middle = box.center();
  float scale = kHandSize;
  if (camera) {
    middle = camera->ViewportToWorldPoint({0.5f, 0.5f, 0});
    // Scaling with the view keeps the hand's size on the screen constant: a half height of 3.84
    // gives a scale of 0.75.
    scale = kHandSize * camera->orthographicSize / kDefaultHalfHeight;
    // Only the part of the target on the screen counts: a belt wider than the screen is
    // pointed at where the child sees it.
    const engine::Vec3 low = camera->ViewportToWorldPoint({0, 0, 0}), high = camera->ViewportToWorldPoint({1, 1, 0});
    // With a view from -10 to 10, a box from -20 to 30 becomes -10 to 10. A box wholly outside
    // collapses onto the nearest edge, so the hand still stays at the border.
    box.min = {std::clamp(box.min.x, low.x, high.x), std::clamp(box.min.y, low.y, high.y), box.min.z};
    box.max = {std::clamp(box.max.x, low.x, high.x), std::clamp(box.max.y, low.y, high.y), box.max.z};
  }
  const engine::Vec3 centre = box.center();
  // The hand reaches towards the middle of the screen from the corner of the box on that side.
  const float sx = aim.reach.x != 0 ? (aim.reach.x > 0 ? 1.0f : -1.0f) : (middle.x >= centre.x ? 1.0f : -1.0f);
  const float sy = aim.reach.y != 0 ? (aim.reach.y > 0 ? 1.0f : -1.0f) : (middle.y >= centre.y ? 1.0f : -1.0f);
  // With the screen's middle at x 0 and the box centred at x 4, sx is -1 and the left edge is
  // used. A nonzero reach overrides this for its own axis only.
  const engine::Vec3 corner{sx > 0 ? box.max.x : box.min.x, sy > 0 ? box.max.y : box.min.y, centre.z};
  m_Target = aim.target;
  m_Point = corner;
  // A swipe's end is relative to the corner and moves with the box; a drag's end is a fixed world
  // point.
  m_To = gesture_ == Gesture::Swipe ? corner + aim.sweep : aim.to;

  // The fingertip's place in this cycle and how firmly it presses.
  const float t = m_Phase;
  engine::Vec3 tip = corner;
  float press = 0;
  switch (gesture_) {
    case Gesture::Tap: press = Pressed(t, 0.5f, 0.75f); break;
    case Gesture::Hold: press = Pressed(t, 0.3f, 1.3f); break;
    case Gesture::Drag:
    case Gesture::Swipe: {
      const bool swipe = gesture_ == Gesture::Swipe;
      const float start = 0.3f, end = swipe ? 0.75f : 1.2f;
      // Pressing starts 0.15 s before the movement, so the finger is fully down when it sets off,
      // and it lifts only after arriving.
      press = Pressed(t, start - 0.15f, end);
      // A swipe runs at even speed, being halfway at 0.525 s; a drag eases in and out.
      const float along = swipe ? std::clamp((t - start) / (end - start), 0.0f, 1.0f) : Smooth((t - start) / (end - start));
      tip = corner + (m_To - corner) * along;
      break;
    }
  }
  const engine::Vec3 away{sx * kLift * scale, sy * kLift * scale, 0};
  // Unpressed, the fingertip floats off the corner on both axes, by 0.675 units at scale 1.5; a
  // full press brings it onto the path.
  tip += away * (1 - press);

  engine::Transform& root = transform();
  root.SetPosition({tip.x, tip.y, centre.z});
  // A full press shrinks the hand by 8 percent, from 1.5 to 1.38, around the fingertip.
  root.SetLocalScale(engine::Vec3::One() * (scale * (1 - 0.08f * press)));
  gameObject()->SetLayer(aim.layer);
  if (engine::GameObject* hand = hand_.Get()) {
    hand->SetLayer(aim.layer);
    // This offset cancels the fingertip's place in the picture, including the flips below, so the
    // tip lands on the root. Offset and flips use the same signs and must change together.
    hand->transform().SetLocalPosition({-kTip.x * sx, kTip.y * sy, 0});
    if (auto* picture = hand->GetComponent<engine::SpriteRenderer>()) {
      picture->flipX = sx < 0;
      picture->flipY = sy > 0;
    }
  }
}

void RegisterHintHand(engine::Registry& r) {
  r.Register<HintHand>("HintHand")
      .Enum("_Gesture", &HintHand::gesture_, HintHand::kGestureNames)
      .Field("_Delay", &HintHand::delay_)
      .Field("_Sound", &HintHand::sound_)
      .Field("_Hand", &HintHand::hand_)
      .EnumState("m_State", [](const HintHand& h) { return h.m_State; }, HintHand::kStateNames)
      .State("m_Idle", &HintHand::m_Idle)
      .State("m_Target", &HintHand::m_Target)
      .State("m_Point", &HintHand::m_Point)
      .State("m_To", &HintHand::m_To);
}

}  // namespace game
