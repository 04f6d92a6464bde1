/*
 * Turns the saved cars into JSON for display. SavedCarsJson fetches the raw value from the store,
 * decodes it and passes the records to CarListJson, which writes one object a car. The ordered
 * JSON type keeps keys as they are inserted, so the order of the assignments is the order of the
 * output.
 */
#include "game/records/save_listing.h"

#include "engine/storage/save_container.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

nlohmann::ordered_json DecorationsJson(const std::vector<DecorateData>& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const DecorateData& d : list) {
    nlohmann::ordered_json j;
    j["_ID"] = d.id_;
    j["_Pos"] = {d.pos_.x, d.pos_.y, d.pos_.z};
    j["_Rot"] = {d.rot_.x, d.rot_.y, d.rot_.z, d.rot_.w};
    j["_Ord"] = d.ord_;
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace

nlohmann::ordered_json CarListJson(const std::vector<CarData>& cars) {
  // Made an array explicitly: a default JSON value is null, and an empty list would print as that
  // instead of [].
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const CarData& car : cars) {
    nlohmann::ordered_json j;
    j["_ID"] = car.id_;
    j["_BodyName"] = car.bodyName_;
    j["_LeftWheelID"] = car.leftWheelID_;
    j["_RightWheelID"] = car.rightWheelID_;
    j["_TopLightID"] = car.topLightID_;
    j["_Rockets"] = DecorationsJson(car.rockets_);
    j["_Smokes"] = DecorationsJson(car.smokes_);
    j["_Props"] = DecorationsJson(car.props_);
    j["_Badges"] = car.badges_;
    out.push_back(std::move(j));
  }
  return out;
}

std::optional<nlohmann::ordered_json> SavedCarsJson(engine::SavePackage& store, std::string& error) {
  engine::ReadStatus status = engine::ReadStatus::Absent;
  // Fetched as bytes and decoded here, so that a read failure and a damaged list each give their
  // own error text.
  std::optional<std::vector<uint8_t>> value = store.LoadValue(MgrData::kCarListKey, &status);
  if (status == engine::ReadStatus::Failed) {
    error = "the store could not be opened or read";
    return std::nullopt;
  }
  // Reached only when the read did not fail, so no value means that nothing is saved.
  if (!value) return CarListJson({});
  std::optional<std::vector<CarData>> cars = engine::DecodeSaveList(*value, CarDataSerializer(), error);
  if (!cars) return std::nullopt;
  return CarListJson(*cars);
}

}  // namespace game
