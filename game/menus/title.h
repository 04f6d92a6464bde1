// The title scene: the title in the child's language, the music, the driver at the
// wheel, and a play button that comes alive after three seconds. The two background
// pages leapfrog ahead of the title car for as long as the title shows.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class Title final : public MgrScene {
 public:
  // Designer fields.
  engine::WeakRef<engine::GameObject> page1_, page2_;
  engine::WeakRef<engine::GameObject> car_;
  engine::WeakRef<engine::GameObject> play_;
  engine::WeakRef<engine::Animator> dino_;
  engine::WeakRef<engine::GameObject> title_EN_;
  engine::WeakRef<engine::GameObject> title_CN_, title_CN2_;
  engine::WeakRef<engine::GameObject> shadow_;

  static constexpr float kPlayDelay = 3.0f;
  static constexpr float kLeapDistance = 160.0f;  // how far the car gets past a page
  static constexpr float kLeapStep = 218.0f;      // how far that page jumps ahead

  void Start() override;
  void FixedUpdate() override;

 private:
  void ArmPlayButton();
  void OnPlay();
};

void RegisterTitle(engine::Registry& r);

}  // namespace game
