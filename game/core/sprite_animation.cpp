/*
 * Steps a sprite widget through the sorted atlas names that match a prefix. Play rebuilds the
 * list, shows a frame at once and starts a sequence that makes the widget visible after the delay.
 * Update then adds up frame time and moves the index, while visibility is only a matter of alpha,
 * so a hidden widget can still be running.
 */
#include "game/core/sprite_animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace game {

void SpriteAnimation::SetNamePrefix(const std::string& prefix) {
  if (prefix == m_Prefix) return;
  m_Prefix = prefix;
  RebuildSpriteList();
}

bool SpriteAnimation::m_IsHide() const {
  const engine::UISprite* sprite = _Sprite.Get();
  return sprite && sprite->alpha() == 0;
}

void SpriteAnimation::Awake() {
  // Buttons and animation events reach the operations by name.
  OnMessage("Play", [this](const engine::MessageArg& a) {
    // A message that carries no bool plays forward.
    const bool* forward = std::get_if<bool>(&a);
    Play(forward ? *forward : true);
  });
  OnMessage("Pause", [this](const engine::MessageArg&) { Pause(); });
  OnMessage("EndPause", [this](const engine::MessageArg&) { EndPause(); });
  OnMessage("Stop", [this](const engine::MessageArg& a) {
    if (const int* frame = std::get_if<int>(&a))
      Stop(*frame);
    else
      Stop();
  });
  OnMessage("Appear", [this](const engine::MessageArg&) { Appear(); });
  OnMessage("Disappear", [this](const engine::MessageArg&) { Disappear(); });
  OnMessage("RebuildSpriteList", [this](const engine::MessageArg&) { RebuildSpriteList(); });
  OnMessage("FixDeltas", [this](const engine::MessageArg&) { FixDeltas(); });
}

void SpriteAnimation::Start() {
  RebuildSpriteList();
  // Both end types finish after one pass, so they override an authored m_Loop; left on, Update
  // would start the next pass after hiding or stopping.
  if (m_LastFrameType == LastFrameType::Empty || m_LastFrameType == LastFrameType::FirstFrame) m_Loop = false;
  if (m_StartHide) Disappear();
  if (m_AutoPlay) Play(true);
}

void SpriteAnimation::RebuildSpriteList() {
  if (!_Sprite) _Sprite = gameObject()->GetComponent<engine::UISprite>();
  _SpriteNames.clear();
  if (engine::UISprite* sprite = _Sprite.Get(); sprite && sprite->atlas) {
    for (const std::string& name : sprite->atlas->spriteNames())
      if (name.starts_with(m_Prefix)) _SpriteNames.push_back(name);
    // The order is by character, not by number: "car10" comes before "car2", so frame numbers need
    // leading zeros.
    std::sort(_SpriteNames.begin(), _SpriteNames.end());
  }
  // Times already present are kept, even when a new prefix gives a different frame count; only
  // FixDeltas, called directly, overwrites them.
  if (m_FixedDeltas.empty()) FixDeltas();
}

void SpriteAnimation::FixDeltas() { m_FixedDeltas.assign(_SpriteNames.size(), m_DefaultDelta); }

void SpriteAnimation::Play(bool isForward) {
  _IsForward = isForward;
  RebuildSpriteList();
  StartSequence(IE_Appear(m_Delay));
  _Active = true;
  // Starting below zero lengthens the first frame by the delay: with m_Delay 0.5 and a frame time
  // of 0.1, the first change comes once more than 0.6 seconds have passed. Backward play starts
  // from the last frame only when the index is 0, otherwise from where it stands.
  _TempDelta = -m_Delay;
  if (_IsForward)
    _Index = m_StartFrame;
  else if (_Index == 0)
    _Index = static_cast<int32_t>(_SpriteNames.size()) - 1;
  ShowFrame(_Index);
}

engine::Sequence SpriteAnimation::IE_Appear(float delay) {
  co_await engine::WaitSeconds{delay};
  Appear();
}

// Index and elapsed time are kept, so EndPause goes on in the middle of the same frame.
void SpriteAnimation::Pause() { _Active = false; }

void SpriteAnimation::EndPause() { _Active = true; }

void SpriteAnimation::Stop() { Stop(0); }

void SpriteAnimation::Stop(int32_t frame) {
  _Active = false;
  _Index = frame;
  ShowFrame(frame);
  Appear();
  if (m_PixelPerfect)
    if (engine::UISprite* sprite = _Sprite.Get()) sprite->MakePixelPerfect();
}

void SpriteAnimation::Appear() { SetAlpha(1); }

void SpriteAnimation::Disappear() { SetAlpha(0); }

void SpriteAnimation::SetAlpha(float alpha) {
  if (!_Sprite) _Sprite = gameObject()->GetComponent<engine::UISprite>();
  if (engine::UISprite* sprite = _Sprite.Get()) sprite->SetAlpha(alpha);
}

void SpriteAnimation::ShowFrame(int32_t index) {
  engine::UISprite* sprite = _Sprite.Get();
  if (!sprite || index < 0 || index >= static_cast<int32_t>(_SpriteNames.size())) return;
  sprite->spriteName = _SpriteNames[static_cast<size_t>(index)];
}

void SpriteAnimation::Update() {
  if (!_Active || _SpriteNames.size() < 2) return;
  _TempDelta += engine::GameTime().deltaTime;
  if (m_FixedDeltas.size() < 2) return;
  const int32_t count = static_cast<int32_t>(_SpriteNames.size());
  // Authored times shorter than the frame list hold their last entry.
  const size_t slot = std::min(static_cast<size_t>(std::max(_Index, 0)), m_FixedDeltas.size() - 1);
  if (_TempDelta <= m_FixedDeltas[slot]) return;
  // The excess is dropped and one update moves one frame at most, so a slow update delays the
  // animation instead of skipping pictures. With updates of 0.016 and a frame time of 0.1, the
  // change comes on the seventh, at 0.112.
  _TempDelta = 0;
  _Index += _IsForward ? 1 : -1;
  if (_Index >= count || _Index < 0) {
    if (m_LastFrameType == LastFrameType::FirstFrame) Stop();
    if (m_LastFrameType == LastFrameType::Empty) Disappear();
    _Index = m_StartFrame;
    _Active = m_Loop;
    // Leaves before ShowFrame, so with type Null the last picture stays on screen although the
    // index is already back at the start frame.
    if (!m_Loop) return;
  }
  ShowFrame(_Index);
  if (m_PixelPerfect)
    if (engine::UISprite* sprite = _Sprite.Get()) sprite->MakePixelPerfect();
}

}  // namespace game
