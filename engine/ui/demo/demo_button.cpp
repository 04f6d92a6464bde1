/*
 * A press and a click take separate paths through the button: the press restarts a two-step scale
 * pulse, the click counts itself and runs the one configured action on the target. Both play
 * sounds through a per-clip cache of audio sources on the button's own object. The finger label
 * listens for touches only while enabled and rewrites its text only when the count changes.
 */
#include "engine/ui/demo/demo_button.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweener.h"

namespace engine {

void DemoButton::Awake() {
  UISystem::Get();
  m_restScale = transform().localScale();
}

void DemoButton::PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  // One source per clip, so a chime does not cut a pop short.
  AudioSource* source = m_sources[clip].Get();
  // Empty on the clip's first use and again if its source was destroyed; either way a new one is
  // added.
  if (!source) {
    auto asset = Resources::Load<AudioClip>("Audios/" + clip);
    if (!asset) return;
    source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = asset;
    m_sources[clip] = source;
  }
  source->Play();
}

void DemoButton::OnPress(bool isDown) {
  if (!isDown) return;
  // Grow for 0.1 s, then settle back; a new press cuts a running pulse short.
  UITweener::Remove<TweenScale>(gameObject());
  // Back to rest first, so quick presses do not build on a half-grown scale.
  transform().SetLocalScale(m_restScale);
  TweenScale* grow = TweenScale::Begin(gameObject(), 0.1f, m_restScale * pulseScale_);
  // The callback holds a weak reference and a copied scale instead of `this`, because the object
  // may be destroyed during the growth.
  WeakRef<GameObject> self(gameObject());
  Vec3 rest = m_restScale;
  grow->onFinished.Subscribe([self, rest] {
    if (GameObject* o = self.Get()) TweenScale::Begin(o, 0.15f, rest)->method = "outBack";
  });
  PlaySound(pressSound_);
}

void DemoButton::OnClick() {
  ++m_clicks;
  PlaySound(clickSound_);
  GameObject* target = target_.Get();
  switch (action_) {
    case Action::None: break;
    case Action::MoveStar:
      if (target) {
        // Flipped before use: the first click heads for to_ while turning to -360, the second for
        // from_ and 0.
        m_starAtEnd = !m_starAtEnd;
        TweenPosition::Begin(target, 1.2f, m_starAtEnd ? to_ : from_)->method = "inOutSine";
        TweenRotation::Begin(target, 1.2f, {0, 0, m_starAtEnd ? -360.0f : 0.0f});
      }
      break;
    case Action::Animate:
      if (auto* animator = target ? target->GetComponent<Animator>() : nullptr) animator->Play(state_);
      break;
    case Action::Confetti:
      if (auto* ps = target ? target->GetComponent<ParticleSystem>() : nullptr) {
        ps->Stop();
        ps->Play();
      }
      break;
    case Action::Chime: PlaySound("confirm_studio"); break;
  }
}

void DemoFingerLabel::OnEnable() {
  m_token = Gestures::fingerDown().Subscribe([this](const FingerEvent& e) { m_lastDown = e.position; });
}

void DemoFingerLabel::OnDisable() {
  if (auto* system = GestureSystem::Find()) system->fingerDown.Unsubscribe(m_token);
}

void DemoFingerLabel::Update() {
  int count = Gestures::fingerCount();
  // m_shown starts at -1, so the first update writes the label even with no fingers down.
  if (count == m_shown) return;
  m_shown = count;
  if (auto* label = gameObject()->GetComponent<UILabel>())
    label->text = "Fingers 手指: " + std::to_string(count);
}

}  // namespace engine
