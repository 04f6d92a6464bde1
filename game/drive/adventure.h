// What the props of an adventure ask of it: the car, where the car starts, a word each time a
// stuck car stands at the start again, and the coins counting themselves in. The adventure's
// controller implements it; it is a scene controller itself, so that a prop can hold it weakly
// across frames and read it absent once the scene is gone.
#pragma once

#include <functional>

#include "game/core/mgr_scene.h"

namespace engine {
class GameObject;
}

namespace game {

class Car;

class Adventure : public MgrScene {
 public:
  // The car driven here, or null before it is placed or once it is gone.
  virtual Car* GetCar() const = 0;
  // Where the car starts, and where a stuck car is put back; null when the scene has none.
  virtual engine::GameObject* GetStartPoint() const = 0;
  // `listener` runs each time a stuck car stands at the start point again (or wherever it was
  // put back): machines and carriers that had it go back to how they met it first.
  virtual void SubscribeCarPutBack(std::function<void()> listener) = 0;
  // Raised by the car once it stands where it was put back.
  virtual void CarPutBack() = 0;
  // The coins count themselves in when they start and when the car eats one.
  virtual void CoinPlaced() = 0;
  virtual void CoinEaten() = 0;
  // The car is over the finish: the music ends, the car gets its badge, the jar shows its coins.
  virtual void CarArrived() = 0;
};

// The running adventure, or null in any other scene.
Adventure* CurrentAdventure();

}  // namespace game
