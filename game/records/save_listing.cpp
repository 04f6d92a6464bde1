#include "game/records/save_listing.h"

#include "engine/storage/save_container.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

nlohmann::ordered_json DecorationsJson(const std::vector<DecorateData>& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const DecorateData& d : list) {
    nlohmann::ordered_json j;
    j["_ID"] = d._ID;
    j["_Pos"] = {d._Pos.x, d._Pos.y, d._Pos.z};
    j["_Rot"] = {d._Rot.x, d._Rot.y, d._Rot.z, d._Rot.w};
    j["_Ord"] = d._Ord;
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace

nlohmann::ordered_json CarListJson(const std::vector<CarData>& cars) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const CarData& car : cars) {
    nlohmann::ordered_json j;
    j["_ID"] = car._ID;
    j["_BodyName"] = car._BodyName;
    j["_LeftWheelID"] = car._LeftWheelID;
    j["_RightWheelID"] = car._RightWheelID;
    j["_TopLightID"] = car._TopLightID;
    j["_Rockets"] = DecorationsJson(car._Rockets);
    j["_Smokes"] = DecorationsJson(car._Smokes);
    j["_Props"] = DecorationsJson(car._Props);
    j["_Badges"] = car._Badges;
    out.push_back(std::move(j));
  }
  return out;
}

std::optional<nlohmann::ordered_json> SavedCarsJson(engine::SavePackage& store, std::string& error) {
  engine::ReadStatus status = engine::ReadStatus::Absent;
  std::optional<std::vector<uint8_t>> value = store.LoadValue(MgrData::kCarListKey, &status);
  if (status == engine::ReadStatus::Failed) {
    error = "the store could not be opened or read";
    return std::nullopt;
  }
  if (!value) return CarListJson({});
  std::optional<std::vector<CarData>> cars = engine::DecodeSaveList(*value, CarDataSerializer(), error);
  if (!cars) return std::nullopt;
  return CarListJson(*cars);
}

}  // namespace game
