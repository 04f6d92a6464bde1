// The car store: the saved cars (newest first, at most 27), the car being built
// or driven, and the tilt the workshop hands to the adventure.
//
// A car is saved whole or not at all: every save writes the painted body under a new
// picture name, then the list that names it (one transaction, which also drops the old
// name), and only then removes the old picture. Killed or out of space at any point, the
// disk holds either the previous state of that car with its picture or the new one with
// its own; what is left over is a picture nobody lists, removed at the next start.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/image/image.h"
#include "engine/storage/save_package.h"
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
  // False when the stored list exists but could not be read: nothing is written over it
  // in this run (every save and delete fails with a warning).
  bool listReadable() const { return m_ListReadable; }

  void Start() override { InitCarDatas(); }

  // Reads the saved list once per run, whoever asks first (the first frame, or a save
  // made before it); a missing or damaged one leaves the list empty. Then removes the
  // pictures that no car lists and that are older than the newest listed one.
  void InitCarDatas();
  // Saves the current car with its painted body and puts it first in the list. False
  // (logged) when it could not: the store then holds what it held before.
  bool SaveCar(const engine::Image& body);
  // Removes a car and its picture (also the picture of a car that is not listed). A car is
  // the same record, or a listed one with the same picture name. False (logged, nothing
  // changed) when the list could not be saved.
  bool DeleteCar(CarRef car);  // a copy: the caller may pass an element of _CarDatas
  // The painted body picture of a saved car; absent when it has none or it is unreadable.
  std::optional<engine::Image> LoadBody(const CarData& car) const;

  // Local clock used for new picture names (tests set their own).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

 private:
  std::string NewBodyName() const;
  bool NameTaken(const std::string& name) const;
  bool CanWrite(const char* what) const;
  // Drops `car` from the pair of lists, and any record stored under the picture `name`.
  static void Forget(std::vector<CarRef>& cars, std::vector<CarData>& stored, const CarRef& car,
                     const std::string& name);
  void RemoveOrphanPictures();

  bool m_Loaded = false;
  bool m_ListReadable = true;
  // The records as stored, in the order of _CarDatas: what a later save writes for the
  // other cars, whatever a failed save left in their objects.
  std::vector<CarData> m_Stored;
};

// "Body" + yyyyMMddHHmmss + ".png" for a local time.
std::string BodyPictureName(std::time_t when);
// Whether a file name has that form.
bool IsBodyPictureName(const std::string& name);

}  // namespace game
