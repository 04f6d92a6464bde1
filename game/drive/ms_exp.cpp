#include "game/drive/ms_exp.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/core/animator_while_visible.h"
#include "game/core/hint_hand.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/camera_follow.h"
#include "game/drive/car.h"
#include "game/drive/car_safety_net.h"
#include "game/drive/coin_jar.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

constexpr float kStartHintDelay = 4;
constexpr float kBrakedHintDelay = 2;
constexpr float kTapRightOfCar = 2.5f;  // world units from the car's front

// A point right of the car, where a finger drives it forward; the hand reaches on to
// the right and down, away from the car.
bool AimRightOf(const Car* car, HintAim& aim) {
  if (!car) return false;
  const engine::Bounds body = HintHand::BoxOf(car->gameObject());
  const engine::Vec3 at{body.max.x + kTapRightOfCar, body.center().y, car->transform().position().z};
  aim.target = car->gameObject();
  aim.box = engine::Bounds::Around(at);
  aim.layer = car->gameObject()->layer();
  aim.reach = {1, -1};
  return true;
}

}  // namespace

void MS_Exp::OnEnable() {
  if (car_) return;  // enabled again: the car is already in the scene
  MgrData* data = Mgr::Data();
  int32_t id = data && data->car_ ? data->car_->id_ : 0;
  if (id < 0 || static_cast<size_t>(id) >= carPrefabs_.size() || !carPrefabs_[static_cast<size_t>(id)]) {
    engine::Log::Warning("The adventure has no car template for body " + std::to_string(id) + "; using body 0.");
    id = 0;
  }
  if (carPrefabs_.empty() || !carPrefabs_[0] || !carPrefabs_[0]->root) {
    engine::Log::Error("The adventure has no car templates at all.");
    return;
  }
  const engine::Prefab& prefab = *carPrefabs_[static_cast<size_t>(id)];
  // At the start point from its first moment, turned as the template is.
  const engine::Vec3 at = carPos_ ? carPos_->transform().position() : prefab.root->transform().localPosition();
  engine::GameObject* copy = engine::Instantiate(prefab, at, prefab.root->transform().localRotation());
  car_ = copy->GetComponent<Car>();
  if (!car_) engine::Log::Error("The car template " + prefab.name + " carries no Car behaviour.");
  else copy->AddComponent<CarSafetyNet>();
  if (engine::Camera* camera = engine::Camera::main())
    if (auto* follow = camera->gameObject()->GetComponent<CameraFollow>()) follow->target_ = copy;
}

void MS_Exp::Start() {
  std::vector<engine::Animator*> animators;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject* o) {
        if (o->scene() != &engine::Engine::Current().persistentScene())
          for (engine::Animator* a : o->GetComponents<engine::Animator>()) animators.push_back(a);
      },
      /*includeInactive=*/false);
  for (engine::Animator* a : animators) {
    engine::GameObject* o = a->gameObject();
    if (o->name() == "Bubble" || o->name() == "Flower" || o->GetComponent<AutoAnimatorEnable>()) continue;
    // The driver is always in view, and its animator sits on an object without a renderer.
    if (car_ && o->transform().IsChildOf(&car_->transform())) continue;
    o->AddComponent<AutoAnimatorEnable>();
  }
  AddHints();
  if (MgrAudio* audio = Mgr::Audio()) {
    m_BGAudio = audio->RandomPlay({"kids_good_time_1loop.mp3", "kids_good_time_2loop", "kids_good_time_3loop.mp3",
                                   "kids_good_time_4loop.mp3"},
                                  true);
    if (engine::AudioSource* music = m_BGAudio.Get()) {
      music->loop = true;
      music->music = true;
      music->SetVolume(0.2f);
    }
  }
}

int MS_Exp::AdventureNumber() const {
  const engine::Scene* scene = gameObject()->scene();
  const std::string name = scene ? scene->name() : "";
  if (name.size() < 4 || name.size() > 5 || !name.starts_with("exp")) return 0;
  int n = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

void MS_Exp::Finish() {
  if (m_Finished) return;
  m_Finished = true;
  if (MgrData* data = Mgr::Data()) data->AddBadge(AdventureNumber());
  engine::Camera* camera = engine::Camera::main();
  if (!coinJar_ || !coinJar_->root || !camera) return;
  // A child of the camera, so that it stays in view however the camera still moves.
  engine::GameObject* jar = engine::Instantiate(*coinJar_, camera->gameObject());
  const engine::Vec3 at = jar->transform().localPosition();
  jar->transform().SetLocalPosition({at.x, at.y, -camera->transform().position().z + at.z});
  if (auto* coins = jar->GetComponent<CoinJar>())
    coins->Fill(m_CoinsEaten, m_Coins, car_ ? car_->gameObject() : nullptr);
}

void MS_Exp::AddHints() {
  engine::WeakRef<MS_Exp> self = this;
  // Nothing touched since the adventure began: the hand holds a finger right of the car.
  HintHand::Create("Start Hint", HintHand::Gesture::Hold, kStartHintDelay, [self](HintAim& aim) {
    MS_Exp* exp = self.Get();
    if (!exp) return false;
    if (engine::Input::touchCount() > 0) exp->m_Touched = true;
    const Car* car = exp->car_.Get();
    return !exp->m_Touched && car && car->m_ControlState == Car::ControlState::PlayerControl && AimRightOf(car, aim);
  });
  // Braked where a carrier or a machine gave the car back, with the finger still held or
  // lifted: the next finger down drives on, and the hand taps right of the car.
  HintHand::Create("Brake Hint", HintHand::Gesture::Tap, kBrakedHintDelay, [self](HintAim& aim) {
    MS_Exp* exp = self.Get();
    const Car* car = exp ? exp->car_.Get() : nullptr;
    return car && car->m_DriveState == Car::DriveState::Brake &&
           car->m_ControlState == Car::ControlState::PlayerControl && car->m_DriveMode == Car::DriveMode::Default &&
           AimRightOf(car, aim);
  });
}

void MS_Exp::EndBGAudio() {
  if (engine::AudioSource* music = m_BGAudio.Get()) music->Stop();
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("scene_end", false, 0.5f, 1);
}

void RegisterMS_Exp(engine::Registry& r) {
  r.Register<MS_Exp, MgrScene>("MS_Exp")
      .Field("_CarPrefabs", &MS_Exp::carPrefabs_)
      .Field("_CarPos", &MS_Exp::carPos_)
      .Field("_CoinJar", &MS_Exp::coinJar_)
      .State("m_Coins", &MS_Exp::m_Coins)
      .State("m_CoinsEaten", &MS_Exp::m_CoinsEaten)
      .State("m_Finished", &MS_Exp::m_Finished)
      .State("_Car", [](const MS_Exp& e) { return engine::ObjectOf(e.car_); })
      .State("m_BGAudio", [](const MS_Exp& e) { return static_cast<bool>(e.m_BGAudio); });
}

}  // namespace game
