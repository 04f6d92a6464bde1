/*
 * Plays a list of atlas pictures on a UISprite by changing its spriteName as time passes.
 * RebuildSpriteList fills the list from the prefix, Play sets direction, index and clock, and
 * Update adds the frame time and moves the index on when the current picture's time is up. Pausing
 * only clears active_, while Appear and Disappear only change the alpha, so a hidden widget can
 * still be playing.
 */
#include "game/core/sprite_animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace game {

void SpriteAnimation::SetNamePrefix(const std::string& prefix) {
  if (prefix == m_Prefix) return;
  m_Prefix = prefix;
  RebuildSpriteList();
}

bool SpriteAnimation::m_IsHide() const {
  const engine::UISprite* sprite = sprite_.Get();
  return sprite && sprite->alpha() == 0;
}

void SpriteAnimation::Awake() {
  // Buttons and animation events reach the operations by name.
  OnMessage("Play", [this](const engine::MessageArg& a) {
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
  // Update sets active_ from m_Loop at the end of the list, so these two endings need it off to
  // stay ended.
  if (m_LastFrameType == LastFrameType::Empty || m_LastFrameType == LastFrameType::FirstFrame) m_Loop = false;
  // Hidden before Play, whose IE_Appear shows the widget once m_Delay has passed.
  if (m_StartHide) Disappear();
  if (m_AutoPlay) Play(true);
}

void SpriteAnimation::RebuildSpriteList() {
  if (!sprite_) sprite_ = gameObject()->GetComponent<engine::UISprite>();
  spriteNames_.clear();
  if (engine::UISprite* sprite = sprite_.Get(); sprite && sprite->atlas) {
    for (const std::string& name : sprite->atlas->spriteNames())
      if (name.starts_with(m_Prefix)) spriteNames_.push_back(name);
    // Plain string order puts "car10" before "car2", so numbered pictures need leading zeros to
    // play in sequence.
    std::sort(spriteNames_.begin(), spriteNames_.end());
  }
  // Times already present are kept even if their count no longer matches the list; Update copes
  // with too few.
  if (m_FixedDeltas.empty()) FixDeltas();
}

void SpriteAnimation::FixDeltas() { m_FixedDeltas.assign(spriteNames_.size(), m_DefaultDelta); }

void SpriteAnimation::Play(bool isForward) {
  isForward_ = isForward;
  RebuildSpriteList();
  StartSequence(IE_Appear(m_Delay));
  active_ = true;
  // Starting below zero adds the delay to the first picture's time: with m_Delay 0.5 and a time of
  // 0.1 the first change comes after about 0.6 s.
  tempDelta_ = -m_Delay;
  // Forward restarts at m_StartFrame. Backward goes on from the current index, except that 0 means
  // the last picture: 7 for eight pictures, or -1 for an empty list, which ShowFrame ignores.
  if (isForward_)
    index_ = m_StartFrame;
  else if (index_ == 0)
    index_ = static_cast<int32_t>(spriteNames_.size()) - 1;
  ShowFrame(index_);
}

engine::Sequence SpriteAnimation::IE_Appear(float delay) {
  co_await engine::WaitSeconds{delay};
  Appear();
}

// Leaves index_ and tempDelta_ alone, so EndPause resumes within the same picture.
void SpriteAnimation::Pause() { active_ = false; }

void SpriteAnimation::EndPause() { active_ = true; }

void SpriteAnimation::Stop() { Stop(0); }

void SpriteAnimation::Stop(int32_t frame) {
  active_ = false;
  // Stored as given; a frame outside the list leaves the picture unchanged.
  index_ = frame;
  ShowFrame(frame);
  Appear();
  if (m_PixelPerfect)
    if (engine::UISprite* sprite = sprite_.Get()) sprite->MakePixelPerfect();
}

void SpriteAnimation::Appear() { SetAlpha(1); }

void SpriteAnimation::Disappear() { SetAlpha(0); }

void SpriteAnimation::SetAlpha(float alpha) {
  // Looked up here too, since Appear or Disappear may be called before the list is built.
  if (!sprite_) sprite_ = gameObject()->GetComponent<engine::UISprite>();
  if (engine::UISprite* sprite = sprite_.Get()) sprite->SetAlpha(alpha);
}

void SpriteAnimation::ShowFrame(int32_t index) {
  engine::UISprite* sprite = sprite_.Get();
  if (!sprite || index < 0 || index >= static_cast<int32_t>(spriteNames_.size())) return;
  sprite->spriteName = spriteNames_[static_cast<size_t>(index)];
}

void SpriteAnimation::Update() {
  if (!active_ || spriteNames_.size() < 2) return;
  tempDelta_ += engine::GameTime().deltaTime;
  if (m_FixedDeltas.size() < 2) return;
  const int32_t count = static_cast<int32_t>(spriteNames_.size());
  // Authored times shorter than the frame list hold their last entry.
  const size_t slot = std::min(static_cast<size_t>(std::max(index_, 0)), m_FixedDeltas.size() - 1);
  if (tempDelta_ <= m_FixedDeltas[slot]) return;
  // The overshoot is dropped, so a slow frame moves on by one picture at most.
  tempDelta_ = 0;
  index_ += isForward_ ? 1 : -1;
  if (index_ >= count || index_ < 0) {
    // With four pictures playing forward, index_ steps from 3 to 4 and lands here. FirstFrame
    // shows picture 0 and Empty hides the widget; Null leaves picture 3 up unless the list loops.
    // The index then goes back to m_StartFrame, ready for the next round.
    if (m_LastFrameType == LastFrameType::FirstFrame) Stop();
    if (m_LastFrameType == LastFrameType::Empty) Disappear();
    index_ = m_StartFrame;
    active_ = m_Loop;
    if (!m_Loop) return;
  }
  ShowFrame(index_);
  if (m_PixelPerfect)
    if (engine::UISprite* sprite = sprite_.Get()) sprite->MakePixelPerfect();
}

void RegisterSpriteAnimation(engine::Registry& r) {
  r.Register<SpriteAnimation>("SpriteAnimation")
      .Field("m_Delay", &SpriteAnimation::m_Delay)
      .Field("m_Prefix", &SpriteAnimation::m_Prefix)
      .Field("m_Loop", &SpriteAnimation::m_Loop)
      .Field("m_AutoPlay", &SpriteAnimation::m_AutoPlay)
      .Field("m_StartHide", &SpriteAnimation::m_StartHide)
      .Field("m_PixelPerfect", &SpriteAnimation::m_PixelPerfect)
      .Enum("m_LastFrameType", &SpriteAnimation::m_LastFrameType, SpriteAnimation::kLastFrameTypeNames)
      .Field("m_DefaultDelta", &SpriteAnimation::m_DefaultDelta)
      .Field("m_StartFrame", &SpriteAnimation::m_StartFrame)
      .Field("m_FixedDeltas", &SpriteAnimation::m_FixedDeltas)
      .State("_Active", &SpriteAnimation::active_)
      .State("_Index", &SpriteAnimation::index_)
      .State("_TempDelta", &SpriteAnimation::tempDelta_)
      .State("_IsForward", &SpriteAnimation::isForward_)
      .State("m_IsHide", &SpriteAnimation::m_IsHide);
}

}  // namespace game
