// The car store: the saved cars (newest first, at most 27), the car being built
// or driven, and the tilt the workshop hands to the adventure.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/image/image.h"
#include "game/records/car_data.h"

namespace game {

using CarRef = std::shared_ptr<CarData>;

class MgrData final : public engine::Behaviour {
 public:
  static constexpr size_t kMaxCars = 27;
  static constexpr const char* kCarListKey = "CarDatas";

  CarRef _Car = std::make_shared<CarData>();  // the current car
  std::vector<CarRef> _CarDatas;               // the saved cars, newest first
  float _Incline = 0;                          // degrees, (-180, 180]; not saved

  bool loaded() const { return m_Loaded; }

  void Start() override { InitCarDatas(); }

  // Reads the saved list; a missing or damaged one leaves the list empty.
  void InitCarDatas();
  // Saves the current car with its painted body and puts it first in the list.
  void SaveCar(const engine::Image& body);
  // Removes a car and its picture (also the picture of a car that is not listed).
  void DeleteCar(CarRef car);  // a copy: the caller may pass an element of _CarDatas
  // The painted body picture of a saved car; absent when it has none or it is unreadable.
  std::optional<engine::Image> LoadBody(const CarData& car) const;

  // Local clock used for new picture names (tests set their own).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

 private:
  std::string NewBodyName() const;
  bool NameTaken(const std::string& name) const;
  void SaveList();

  bool m_Loaded = false;
};

// "Body" + yyyyMMddHHmmss + ".png" for a local time.
std::string BodyPictureName(std::time_t when);

}  // namespace game
