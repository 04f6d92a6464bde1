// The adventure scene's controller: puts the current car at the start point, points
// the camera at it, starts the music and is how every prop reaches the car.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/core/mgr_scene.h"

namespace engine {
class AudioSource;
class Registry;
}  // namespace engine

namespace game {

class Car;

class MS_Exp final : public MgrScene {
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

  // Raised once a stuck car stands at the start point again. Machines and carriers that
  // had it, or that wait far off where it left them, go back to how they met it first:
  // from the start the car must find every one of them ready for it again.
  engine::Event<> Event_CarPutBack;

  // Stops the music and plays the end jingle.
  void EndBGAudio();
  // The coins count themselves in when they start and when the car eats one.
  void CoinPlaced() { ++m_Coins; }
  void CoinEaten() { ++m_CoinsEaten; }
  // The car is over the finish: it gets this adventure's badge, and the jar shows what it ate.
  void Finish();
  // N for the adventure "expN", else 0.
  int AdventureNumber() const;

  void OnEnable() override;
  void Start() override;

 private:
  void AddHints();
};

void RegisterMS_Exp(engine::Registry& r);

}  // namespace game
