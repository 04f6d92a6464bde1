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
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/image/image.h"
#include "engine/storage/save_package.h"
#include "game/records/car_data.h"
#include "game/records/road_store.h"

namespace game {

using CarRef = std::shared_ptr<CarData>;

class MgrData final : public engine::Behaviour {
 public:
  static constexpr size_t kMaxCars = 27;
  static constexpr const char* kCarListKey = "CarDatas";

  CarRef car_ = std::make_shared<CarData>();  // the current car
  std::vector<CarRef> carDatas_;               // the saved cars, newest first
  float incline_ = 0;                          // degrees, (-180, 180]; not saved
  RoadStore roads_;                            // the child's own roads, in the same database

  bool loaded() const { return m_Loaded; }
  // False when the stored list exists but could not be read: nothing is written over it
  // in this run (every save and delete fails with a warning).
  bool listReadable() const { return m_ListReadable; }

  void Start() override { InitCarDatas(); }

  // Reads the saved list once per run, whoever asks first (the first frame, or a save
  // made before it); a missing or damaged one leaves the list empty. Then removes the
  // pictures that no car lists and that are older than the newest listed one.
  void InitCarDatas();
  // Reads the saved list again after it was changed beside the store (a restored backup);
  // the current car stays as it is.
  void ReloadCarDatas();
  // Saves the current car with its painted body and puts it first in the list. False
  // (logged) when it could not: the store then holds what it held before.
  bool SaveCar(const engine::Image& body);
  // Removes a car and its picture (also the picture of a car that is not listed). A car is
  // the same record, or a listed one with the same picture name. False (logged, nothing
  // changed) when the list could not be saved.
  bool DeleteCar(CarRef car);  // a copy: the caller may pass an element of _CarDatas
  // The current car has finished adventure `adventure` ("expN"): it wears that badge from now
  // on, in the store too when it is a saved car. False when the store could not take it.
  bool AddBadge(int adventure);
  // The painted body picture of a saved car; absent when it has none or it is unreadable.
  std::optional<engine::Image> LoadBody(const CarData& car) const;
  // Where that picture's file lies, for reading it off the main thread; empty when the car
  // has no picture name or its name is not a plain picture name. LoadBody stays the way
  // to report and set aside a picture that cannot be read.
  std::filesystem::path BodyFile(const CarData& car) const;
  static constexpr size_t kMaxBodyFileBytes = 64u << 20;

  // Local clock used for new picture names (tests set their own).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

 private:
  std::string NewBodyName() const;
  bool NameTaken(const std::string& name) const;
  bool CanWrite(const char* what) const;
  // The record of a listed car as it is stored: what a later save writes for it, whatever a
  // failed save left in its object. A record put in the list by hand is taken as it is.
  const CarData& StoredRecord(const CarRef& car) const;
  // Drops `car` from `cars`, and any car stored under the picture `name`.
  void Forget(std::vector<CarRef>& cars, const CarRef& car, const std::string& name) const;
  // The records to store for `cars`, `saved` standing for `car`.
  std::vector<CarData> StoredList(const std::vector<CarRef>& cars, const CarRef& car, const CarData* saved) const;
  // Once they are stored: `cars` becomes the list, each remembered as stored.
  void Adopt(std::vector<CarRef> cars, const CarRef& car, const CarData* saved);
  void RemoveOrphanPictures();

  bool m_Loaded = false;
  bool m_ListReadable = true;
  std::map<CarRef, CarData> m_Stored;  // by listed car, see StoredRecord
};

// "Body" + yyyyMMddHHmmss + ".png" for a local time.
std::string BodyPictureName(std::time_t when);
// Whether a file name has that form.
bool IsBodyPictureName(const std::string& name);

void RegisterRecordsComponents();

}  // namespace game
