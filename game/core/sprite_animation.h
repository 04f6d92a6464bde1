// A flip-book on a sprite widget: the pictures of its atlas whose names start with
// a prefix, in name order, each shown for its own time. Start, end and direction are
// set by the designer; the operations are also reachable as messages so buttons and
// animation events can drive it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/ui/ui_sprite.h"

namespace engine {
class Registry;
}

namespace game {

// Not final: variants extend the first-frame and per-frame work.
class SpriteAnimation : public engine::Behaviour {
 public:
  enum class LastFrameType : int32_t {
    Null = 0,        // nothing special
    Empty = 1,       // hide the widget after the last frame
    FirstFrame = 2,  // stop on the first frame after the last frame
  };
  static inline const engine::EnumNames kLastFrameTypeNames = {{"Null", 0}, {"Empty", 1}, {"FirstFrame", 2}};

  float m_Delay = 0;  // before the first frame change and before the widget shows
  std::string m_Prefix;
  bool m_Loop = true;
  bool m_AutoPlay = true;
  bool m_StartHide = false;
  bool m_PixelPerfect = false;
  LastFrameType m_LastFrameType = LastFrameType::Null;
  float m_DefaultDelta = 0.1f;
  int32_t m_StartFrame = 0;
  std::vector<float> m_FixedDeltas;  // one per frame; filled with m_DefaultDelta when empty

  bool active_ = false;
  int32_t index_ = 0;
  engine::WeakRef<engine::UISprite> sprite_;
  std::vector<std::string> spriteNames_;
  float tempDelta_ = 0;
  bool isForward_ = true;

  void SetNamePrefix(const std::string& prefix);
  bool m_IsPlaying() const { return active_; }
  bool m_IsHide() const;

  void Play(bool isForward = true);
  void Pause();
  void EndPause();
  void Stop();
  void Stop(int32_t frame);
  void Appear();
  void Disappear();
  void RebuildSpriteList();
  void FixDeltas();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Sequence IE_Appear(float delay);
  void ShowFrame(int32_t index);
  void SetAlpha(float alpha);
};

void RegisterSpriteAnimation(engine::Registry& r);

}  // namespace game
