// The flat adventure of the drive fixtures with the car at rest on it, every clip the
// scenery plays, and small helpers to build props in code beside the car.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/contact_relay.h"
#include "game/core/mgr_audio.h"
#include "tests/game/drive/drive_fixture.h"

namespace test {

class SceneryFixture : public DriveFixture {
 protected:
  SceneryFixture() {
    std::map<std::string, double> clips;
    for (const char* name :
         {"cartoon_pop_1", "cartoon_pop_2", "cartoon_pop_3", "cartoon_pop_4", "bubble_click2", "big_bubble_pop",
          "coin_magic", "hit_box", "bone_touch", "fireworks_1", "fireworks_2", "fireworks_3", "iron_wheel_rotate_1",
          "iron_wheel_rotate_2", "alalolo"})
      clips[name] = 1.0;
    engine::Resources::AddSource(std::make_shared<ClipSource>(clips));
    Drive(game::CarData(0));
    Settle();
  }

  // An object with a small picture, so that it can be seen, `dx` right of the car.
  engine::GameObject* Prop(const std::string& name, float dx, float dy = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(CarPosition() + engine::Vec3{dx, dy, 0});
    go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::Load<engine::Sprite>("Textures/dot");
    return go;
  }
  // An animator running a controller of empty states with these parameters.
  static engine::Animator* Animate(engine::GameObject* go, const std::string& controller) {
    std::string error;
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = engine::AnimatorController::Parse(controller, error);
    EXPECT_TRUE(animator->controller) << error;
    return animator;
  }
  engine::Collider2D* CarCollider() const { return car->gameObject()->GetComponent<engine::Collider2D>(); }
  // The collider the car's body contacts go through (a child of the car in these fixtures).
  engine::Collider2D* BodyCollider() const { return car->bodyCollider_->GetComponent<engine::Collider2D>(); }
  engine::Collider2D* WheelCollider() const { return car->leftWheel_->GetComponentInChildren<engine::Collider2D>(); }
  // What the physics would report: `other` entering the trigger on `owner`.
  static void Enter(engine::GameObject* owner, engine::Collider2D* other) {
    game::Collider2DEvent::Get(owner)->OnTriggerEnter2D(other);
  }
  // Volumes of the sounds now playing of clips whose names begin with `prefix`.
  std::vector<float> Sounds(const std::string& prefix) const {
    std::vector<float> volumes;
    engine::Transform* root = game::MgrAudio::AudioRoot();
    for (int i = 0; i < root->childCount(); ++i) {
      engine::GameObject* o = root->GetChild(i)->gameObject();
      if (o->IsAlive() && o->name().rfind("Audio:" + prefix, 0) == 0)
        if (auto* source = o->GetComponent<engine::AudioSource>(); source && source->isPlaying())
          volumes.push_back(source->volume);
    }
    return volumes;
  }
  float Now() const { return static_cast<float>(engine->time.time); }
};

}  // namespace test
