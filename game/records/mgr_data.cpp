#include "game/records/mgr_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "game/core/app.h"
#include "game/core/services.h"

namespace game {

std::string BodyPictureName(std::time_t when) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char text[80];  // room for any int the formatter could meet
  std::snprintf(text, sizeof text, "Body%04d%02d%02d%02d%02d%02d.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool IsBodyPictureName(const std::string& name) {
  if (name.size() != 22 || !name.starts_with("Body") || !name.ends_with(".png")) return false;
  return std::all_of(name.begin() + 4, name.begin() + 18, [](char c) { return c >= '0' && c <= '9'; });
}

void MgrData::InitCarDatas() {
  if (m_Loaded) return;  // a second read would replace the records that others now hold
  m_Loaded = true;
  _CarDatas.clear();
  m_Stored.clear();
  engine::ReadStatus status = engine::ReadStatus::Absent;
  auto list = SaveStore().LoadList(kCarListKey, CarDataSerializer{}, &status);
  m_ListReadable = status != engine::ReadStatus::Failed;
  if (!m_ListReadable) {
    App::LogWarning("The saved cars could not be read; nothing is saved over them in this run");
    return;
  }
  if (!list) return;
  std::set<std::string> names;
  for (CarData& car : *list) {
    // Two records of one picture are one car saved twice: the newer one stays.
    if (!car._BodyName.empty() && !names.insert(car._BodyName).second) continue;
    m_Stored.push_back(car);
    _CarDatas.push_back(std::make_shared<CarData>(std::move(car)));
  }
  RemoveOrphanPictures();
}

void MgrData::RemoveOrphanPictures() {
  engine::SavePackage& store = SaveStore();
  if (!store.Writable()) return;
  std::set<std::string> listed;
  for (const CarData& car : m_Stored) listed.insert(car._BodyName);
  const std::vector<engine::PictureFile> pictures = store.Pictures();
  std::optional<std::filesystem::file_time_type> newest;
  for (const engine::PictureFile& p : pictures)
    if (listed.contains(p.name) && (!newest || p.modified > *newest)) newest = p.modified;
  if (!newest) return;
  // Only older than the newest listed car: a picture written since may belong to a save
  // still on its way.
  int removed = 0;
  for (const engine::PictureFile& p : pictures)
    if (!listed.contains(p.name) && IsBodyPictureName(p.name) && p.modified < *newest && store.DeletePicture(p.name))
      ++removed;
  if (removed > 0) App::Log("Removed " + std::to_string(removed) + " car pictures that no saved car lists");
}

bool MgrData::NameTaken(const std::string& name) const {
  for (const CarRef& car : _CarDatas)
    if (car != _Car && car->_BodyName == name) return true;
  std::error_code ec;
  return std::filesystem::exists(SaveStore().DataDir() / name, ec) || ec;
}

std::string MgrData::NewBodyName() const {
  // A name already held by another car or file (the car's own last picture, the clock set
  // back, two saves in one second) would overwrite that picture: take the next free second.
  std::time_t when = clock();
  std::string name = BodyPictureName(when);
  for (int tries = 0; NameTaken(name) && tries < 100000; ++tries) name = BodyPictureName(++when);
  return name;
}

bool MgrData::CanWrite(const char* what) const {
  if (!m_ListReadable) {
    App::LogWarning(std::string(what) + ": the saved cars could not be read, and writing would replace them");
    return false;
  }
  if (!SaveStore().Writable()) {
    App::LogWarning(std::string(what) + ": the saved cars can only be read");
    return false;
  }
  return true;
}

void MgrData::Forget(std::vector<CarRef>& cars, std::vector<CarData>& stored, const CarRef& car,
                     const std::string& name) {
  for (size_t i = cars.size(); i-- > 0;)
    if (cars[i] == car || (!name.empty() && stored[i]._BodyName == name)) {
      cars.erase(cars.begin() + static_cast<std::ptrdiff_t>(i));
      stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool MgrData::SaveCar(const engine::Image& body) {
  InitCarDatas();
  if (!_Car || !CanWrite("The car was not saved")) return false;
  const std::string oldName = _Car->_BodyName;
  const std::string newName = NewBodyName();

  std::vector<CarRef> cars = _CarDatas;
  std::vector<CarData> stored = m_Stored;
  Forget(cars, stored, _Car, oldName);
  cars.insert(cars.begin(), _Car);
  stored.insert(stored.begin(), *_Car);
  stored.front()._BodyName = newName;
  // Its old picture goes once the new list is in, and so do the cars beyond 27 (also of a
  // longer list from elsewhere) with theirs, in the same transaction.
  std::vector<std::string> obsolete = {oldName};
  while (cars.size() > kMaxCars) {
    obsolete.push_back(stored.back()._BodyName);
    cars.pop_back();
    stored.pop_back();
  }
  if (!SaveStore().SaveListWithPicture(kCarListKey, stored, CarDataSerializer{}, newName, body, obsolete)) {
    App::LogWarning("The car was not saved; the saved cars stay as they were");
    return false;
  }
  _Car->_BodyName = newName;
  _CarDatas = std::move(cars);
  m_Stored = std::move(stored);
  return true;
}

bool MgrData::DeleteCar(CarRef car) {
  if (!car) return false;
  InitCarDatas();
  if (!CanWrite("The car was not deleted")) return false;
  engine::SavePackage& store = SaveStore();
  std::vector<CarRef> cars = _CarDatas;
  std::vector<CarData> stored = m_Stored;
  Forget(cars, stored, car, car->_BodyName);
  // The list first: cut short between the two, a picture is left over, not a car without one.
  if (!store.SaveList(kCarListKey, stored, CarDataSerializer{})) {
    App::LogWarning("The car was not deleted: the list of cars could not be written");
    return false;
  }
  _CarDatas = std::move(cars);
  m_Stored = std::move(stored);
  if (!car->_BodyName.empty()) store.DeletePicture(car->_BodyName);
  return true;
}

std::optional<engine::Image> MgrData::LoadBody(const CarData& car) const {
  if (car._BodyName.empty()) return std::nullopt;
  return SaveStore().LoadPicture(car._BodyName);
}

}  // namespace game
