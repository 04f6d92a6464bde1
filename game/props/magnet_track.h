// Magnet tracks: entering one switches the car into its gravity-free mode with stiff
// suspension, so that it drives up a wall and along a ceiling; leaving hands it back to
// gravity. At an exit trigger the car also re-reads the fingers on the screen, so a child
// still holding a finger drives on at once. A track of one kind also lets go when the car
// leaves its own area sideways, without re-reading the fingers; a track with two exits
// lets go only at them, and when the car is put back at the start (leaving the area does
// not tell it: a car dropped out of it still clings until one of those).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Registry;
}  // namespace engine

namespace game {

class Car;
class MS_Exp;

// What both tracks do to the car.
namespace magnet {
void Attach(Car& car);
void Detach(Car& car, bool handOver);
}  // namespace magnet

class MagnetTrack final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> exitTri_;
  engine::WeakRef<MS_Exp> m_MgrScene;

  void Start() override;

 private:
  void OnEnter(engine::Collider2D* other);
  void OnLeave(engine::Collider2D* other);
  void OnExit(engine::Collider2D* other);
};

class MagnetTrackTwoExits final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> exitTri_;
  engine::WeakRef<engine::GameObject> exitTri2_;
  engine::WeakRef<MS_Exp> m_MgrScene;
  bool m_Holding = false;  // the car clings to this track

  void Start() override;
  // Let go with the fingers re-read, as at an exit.
  void OnCarPutBack();

 private:
  void OnEnter(engine::Collider2D* other);
  void OnExit(engine::Collider2D* other);
};

void RegisterMagnetTrack(engine::Registry& r);
void RegisterMagnetTrackTwoExits(engine::Registry& r);

}  // namespace game
