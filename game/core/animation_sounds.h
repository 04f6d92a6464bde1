// Lets authored animations play sounds through animation events; the "only while
// visible" operations keep props that animate off screen silent.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Registry;
}

namespace game {

class AnimationSounds final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::SpriteRenderer> m_Sprite;  // taken on the first frame

  void Awake() override;
  void Start() override;

  void AE_DefaultPlayAudio(const std::string& name);
  void AE_DefaultMultPlayAudio(const std::string& name);
  void AE_PlayAudio(const std::string& name);
  void AE_MultPlayAudio(const std::string& name);
  void AE_StopAudio(const std::string& name);
  void AE_PlayLoopAudio(const std::string& name);
  // `names` holds several clip names separated by single spaces.
  void AE_PlayRandomAudio(const std::string& names);

 private:
  bool Visible() const;
};

void RegisterAnimationSounds(engine::Registry& r);

}  // namespace game
