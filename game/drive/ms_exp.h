// The adventure scene's controller: puts the current car at the start point, points
// the camera at it, starts the music and answers the props' questions (game/drive/adventure.h).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/drive/adventure.h"

namespace engine {
class AudioSource;
class Registry;
}  // namespace engine

namespace game {

class Car;

class MS_Exp final : public Adventure {
 public:
  engine::WeakRef<Car> car_;
  // One driving-car template per car body, by body number.
  std::vector<std::shared_ptr<engine::Prefab>> carPrefabs_;
  engine::WeakRef<engine::GameObject> carPos_;  // the start point
  std::shared_ptr<engine::Prefab> coinJar_;       // shown at the finish
  engine::WeakRef<engine::AudioSource> m_BGAudio;
  int m_Coins = 0;        // coins placed in the adventure
  int m_CoinsEaten = 0;
  bool m_Finished = false;
  bool m_Touched = false;  // a finger has been on the screen since the adventure began

  // Stops the music and plays the end jingle.
  void EndBGAudio();
  void CoinPlaced() override { ++m_Coins; }
  void CoinEaten() override { ++m_CoinsEaten; }
  // The car is over the finish: it gets this adventure's badge, and the jar shows what it ate.
  void Finish();
  Car* GetCar() const override { return car_.Get(); }
  engine::GameObject* GetStartPoint() const override { return carPos_.Get(); }
  void SubscribeCarPutBack(std::function<void()> listener) override { Event_CarPutBack.Subscribe(std::move(listener)); }
  void CarPutBack() override { Event_CarPutBack.Raise(); }
  void CarArrived() override {
    EndBGAudio();
    Finish();
  }
  // N for the adventure "expN", else 0.
  int AdventureNumber() const;

  void OnEnable() override;
  void Start() override;

 private:
  void AddHints();

  // Machines and carriers that had the car, or that wait far off where it left them, go back
  // to how they met it first: from the start the car must find every one of them ready again.
  engine::Event<> Event_CarPutBack;
};

void RegisterMS_Exp(engine::Registry& r);

}  // namespace game
