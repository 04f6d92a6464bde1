#include "game/records/mgr_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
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

void MgrData::InitCarDatas() {
  _CarDatas.clear();
  CarDataSerializer serializer;
  if (auto list = SaveStore().LoadList(kCarListKey, serializer)) {
    for (CarData& car : *list) _CarDatas.push_back(std::make_shared<CarData>(std::move(car)));
  }
  m_Loaded = true;
}

bool MgrData::NameTaken(const std::string& name) const {
  for (const CarRef& car : _CarDatas)
    if (car != _Car && car->_BodyName == name) return true;
  std::error_code ec;
  return std::filesystem::exists(SaveStore().DataDir() / name, ec);
}

std::string MgrData::NewBodyName() const {
  // A name already held by another car (the clock was set back, or two saves fell in one
  // second) would overwrite that car's picture: take the next free second instead.
  std::time_t when = clock();
  std::string name = BodyPictureName(when);
  for (int tries = 0; NameTaken(name) && tries < 100000; ++tries) name = BodyPictureName(++when);
  return name;
}

void MgrData::SaveCar(const engine::Image& body) {
  // Before its first frame the store has not read the list: writing now would replace it.
  if (!m_Loaded) InitCarDatas();
  if (_Car->_BodyName.empty()) _Car->_BodyName = NewBodyName();
  SaveStore().SavePicture(_Car->_BodyName, body);
  std::erase(_CarDatas, _Car);
  _CarDatas.insert(_CarDatas.begin(), _Car);
  SaveList();
  // Also a list stored longer (a save cut short between its two writes) comes back to 27.
  while (_CarDatas.size() > kMaxCars) DeleteCar(_CarDatas.back());
}

void MgrData::DeleteCar(CarRef car) {
  if (!car) return;
  if (!m_Loaded) InitCarDatas();
  std::erase(_CarDatas, car);
  // The list first: cut short between the two, a picture is left over, not a car without one.
  SaveList();
  if (!car->_BodyName.empty()) SaveStore().DeletePicture(car->_BodyName);
}

std::optional<engine::Image> MgrData::LoadBody(const CarData& car) const {
  if (car._BodyName.empty()) return std::nullopt;
  return SaveStore().LoadPicture(car._BodyName);
}

void MgrData::SaveList() {
  std::vector<CarData> records;
  records.reserve(_CarDatas.size());
  for (const CarRef& car : _CarDatas) records.push_back(*car);
  SaveStore().SaveList(kCarListKey, records, CarDataSerializer{});
}

}  // namespace game
