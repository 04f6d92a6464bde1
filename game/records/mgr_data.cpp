#include "game/records/mgr_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/records/picture_names.h"

namespace game {

std::string BodyPictureName(std::time_t when) { return TimedPictureName("Body", when); }

bool IsBodyPictureName(const std::string& name) { return IsTimedPictureName(name, "Body"); }

void MgrData::InitCarDatas() {
  if (m_Loaded) return;  // a second read would replace the records that others now hold
  m_Loaded = true;
  carDatas_.clear();
  m_Stored.clear();
  engine::ReadStatus status = engine::ReadStatus::Absent;
  auto list = SaveStore().LoadList(kCarListKey, CarDataSerializer{}, &status);
  m_ListReadable = status != engine::ReadStatus::Failed;
  if (!m_ListReadable) {
    engine::Log::Warning("The saved cars could not be read; nothing is saved over them in this run");
    return;
  }
  if (!list) return;
  std::set<std::string> names;
  for (CarData& car : *list) {
    // Two records of one picture are one car saved twice: the newer one stays.
    if (!car.bodyName_.empty() && !names.insert(car.bodyName_).second) continue;
    carDatas_.push_back(std::make_shared<CarData>(car));
    m_Stored.emplace(carDatas_.back(), std::move(car));
  }
  RemoveOrphanPictures();
}

void MgrData::ReloadCarDatas() {
  m_Loaded = false;
  InitCarDatas();
}

void MgrData::RemoveOrphanPictures() {
  engine::SavePackage& store = SaveStore();
  if (!store.Writable()) return;
  std::set<std::string> listed;
  for (const CarRef& car : carDatas_) listed.insert(StoredRecord(car).bodyName_);
  const std::vector<engine::PictureFile> pictures = store.Pictures();
  std::optional<std::filesystem::file_time_type> newest;
  for (const engine::PictureFile& p : pictures)
    if (listed.contains(p.name) && (!newest || p.modified > *newest)) newest = p.modified;
  if (!newest) return;
  // The cars of a list kept aside (damaged, or written by a later game) are not ours to
  // remove: their pictures stay, in case that list is ever read again.
  const std::optional<std::set<std::string>> kept = store.KeptAsidePictures();
  if (!kept) return;
  // Only older than the newest listed car: a picture written since may belong to a save
  // still on its way.
  int removed = 0;
  for (const engine::PictureFile& p : pictures)
    if (!listed.contains(p.name) && !kept->contains(p.name) && IsBodyPictureName(p.name) && p.modified < *newest &&
        store.DeletePicture(p.name))
      ++removed;
  if (removed > 0) engine::Log::Info("Removed " + std::to_string(removed) + " car pictures that no saved car lists");
}

bool MgrData::NameTaken(const std::string& name) const {
  for (const CarRef& car : carDatas_)
    if (car != car_ && car->bodyName_ == name) return true;
  std::error_code ec;
  return std::filesystem::exists(SaveStore().DataDir() / name, ec);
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
    engine::Log::Warning(std::string(what) + ": the saved cars could not be read, and writing would replace them");
    return false;
  }
  if (!SaveStore().Writable()) {
    engine::Log::Warning(std::string(what) + ": the saved cars can only be read");
    return false;
  }
  return true;
}

const CarData& MgrData::StoredRecord(const CarRef& car) const {
  auto it = m_Stored.find(car);
  return it != m_Stored.end() ? it->second : *car;
}

void MgrData::Forget(std::vector<CarRef>& cars, const CarRef& car, const std::string& name) const {
  std::erase_if(cars, [&](const CarRef& c) { return c == car || (!name.empty() && StoredRecord(c).bodyName_ == name); });
}

std::vector<CarData> MgrData::StoredList(const std::vector<CarRef>& cars, const CarRef& car,
                                         const CarData* saved) const {
  std::vector<CarData> records;
  records.reserve(cars.size());
  for (const CarRef& c : cars) records.push_back(c == car && saved ? *saved : StoredRecord(c));
  return records;
}

void MgrData::Adopt(std::vector<CarRef> cars, const CarRef& car, const CarData* saved) {
  std::map<CarRef, CarData> stored;
  for (const CarRef& c : cars) stored.emplace(c, c == car && saved ? *saved : StoredRecord(c));
  carDatas_ = std::move(cars);
  m_Stored = std::move(stored);
}

bool MgrData::SaveCar(const engine::Image& body) {
  InitCarDatas();
  if (!car_ || !CanWrite("The car was not saved")) return false;
  const std::string oldName = car_->bodyName_;
  CarData saved = *car_;
  saved.bodyName_ = NewBodyName();

  std::vector<CarRef> cars = carDatas_;
  Forget(cars, car_, oldName);
  cars.insert(cars.begin(), car_);
  // Its old picture goes once the new list is in, and so do the cars beyond 27 (also of a
  // longer list from elsewhere) with theirs, in the same transaction.
  std::vector<std::string> obsolete = {oldName};
  size_t dropped = 0;
  while (cars.size() > kMaxCars) {
    obsolete.push_back(StoredRecord(cars.back()).bodyName_);
    cars.pop_back();
    ++dropped;
  }
  if (!SaveStore().SaveListWithPicture(kCarListKey, StoredList(cars, car_, &saved), CarDataSerializer{},
                                       saved.bodyName_, body, obsolete)) {
    engine::Log::Warning("The car was not saved; the saved cars stay as they were");
    return false;
  }
  car_->bodyName_ = saved.bodyName_;
  Adopt(std::move(cars), car_, &saved);
  if (dropped > 0)
    engine::Log::Info("The garage holds " + std::to_string(kMaxCars) + " cars: dropped the oldest " + std::to_string(dropped) +
             (dropped == 1 ? " car" : " cars") + " with " + (dropped == 1 ? "its picture" : "their pictures"));
  return true;
}

bool MgrData::DeleteCar(CarRef car) {
  if (!car) return false;
  InitCarDatas();
  if (!CanWrite("The car was not deleted")) return false;
  engine::SavePackage& store = SaveStore();
  const std::string name = StoredRecord(car).bodyName_;
  std::vector<CarRef> cars = carDatas_;
  Forget(cars, car, name);
  // The list first: cut short between the two, a picture is left over, not a car without one.
  if (!store.SaveList(kCarListKey, StoredList(cars, nullptr, nullptr), CarDataSerializer{})) {
    engine::Log::Warning("The car was not deleted: the list of cars could not be written");
    return false;
  }
  Adopt(std::move(cars), nullptr, nullptr);
  if (!name.empty()) store.DeletePicture(name);
  return true;
}

bool MgrData::AddBadge(int adventure) {
  InitCarDatas();
  if (!car_ || adventure <= 0 || adventure >= 31) return false;
  car_->badges_ |= 1 << adventure;
  auto stored = m_Stored.find(car_);
  if (stored == m_Stored.end() || stored->second.badges_ == car_->badges_) return true;  // kept when it is saved
  if (!CanWrite("The badge was not saved")) return false;
  CarData saved = stored->second;
  saved.badges_ = car_->badges_;
  if (!SaveStore().SaveList(kCarListKey, StoredList(carDatas_, car_, &saved), CarDataSerializer{})) {
    engine::Log::Warning("The badge was not saved; the saved cars stay as they were");
    return false;
  }
  Adopt(carDatas_, car_, &saved);
  return true;
}

std::optional<engine::Image> MgrData::LoadBody(const CarData& car) const {
  if (car.bodyName_.empty()) return std::nullopt;
  return SaveStore().LoadPicture(car.bodyName_);
}

std::filesystem::path MgrData::BodyFile(const CarData& car) const {
  if (!engine::SavePackage::IsPlainPictureName(car.bodyName_)) return {};
  return SaveStore().DataDir() / car.bodyName_;
}

MgrData* Mgr::Data() { return Start() ? Table().data.Get() : nullptr; }

void RegisterRecordsComponents() {
  engine::Registry::Instance()
      .Register<MgrData>("MgrData")
      .State("_CarDatas", [](const MgrData& d) { return static_cast<int>(d.carDatas_.size()); })
      .State("_Incline", &MgrData::incline_);
}

}  // namespace game
