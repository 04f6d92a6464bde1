/*
 * Writes and reads one car record as a plain run of fields with no names or tags. Each Read must
 * therefore take the fields in exactly the order its Write put them, or every later value shifts.
 * CarDataSerializer uses DecorateDataSerializer for its three lists and hides the badges in the
 * last one.
 */
#include "game/records/car_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace game {

void DecorateDataSerializer::Write(engine::Writer& w, const DecorateData& d) const {
  w.I32(d.id_);
  w.F32(d.pos_.x);
  w.F32(d.pos_.y);
  w.F32(d.pos_.z);
  w.F32(d.rot_.x);
  w.F32(d.rot_.y);
  w.F32(d.rot_.z);
  w.F32(d.rot_.w);
  w.I32(d.ord_);
}

std::optional<DecorateData> DecorateDataSerializer::Read(engine::Reader& r) const {
  DecorateData d;
  d.id_ = r.I32();
  // Braces evaluate from left to right, so x, y and z are read in stored order; ordinary call
  // arguments would not promise that.
  d.pos_ = {r.F32(), r.F32(), r.F32()};
  d.rot_.x = r.F32();
  d.rot_.y = r.F32();
  d.rot_.z = r.F32();
  d.rot_.w = r.F32();
  d.ord_ = r.I32();
  if (!r.Ok()) return std::nullopt;
  // A damaged or foreign file may hold numbers no placement can use; the piece then sits at
  // the car's centre, upright, and the rest of the car is kept.
  const auto finite = [](std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  };
  if (!finite({d.pos_.x, d.pos_.y, d.pos_.z})) d.pos_ = {};
  // Finite parts can still overflow when squared: 1e20 squared is beyond a float, so the sum is
  // tested as well.
  const float length = d.rot_.x * d.rot_.x + d.rot_.y * d.rot_.y + d.rot_.z * d.rot_.z + d.rot_.w * d.rot_.w;
  if (!finite({d.rot_.x, d.rot_.y, d.rot_.z, d.rot_.w}) || !std::isfinite(length) || length < 1e-6f) d.rot_ = {};
  return d;
}

void CarDataSerializer::Write(engine::Writer& w, const CarData& car) const {
  DecorateDataSerializer decorations;
  w.I32(car.id_);
  w.Text(car.bodyName_);
  w.I32(car.leftWheelID_);
  w.I32(car.rightWheelID_);
  w.I32(car.topLightID_);
  engine::WriteList(w, car.rockets_, decorations);
  engine::WriteList(w, car.smokes_, decorations);
  if (car.badges_ == 0) {
    engine::WriteList(w, car.props_, decorations);
    return;
  }
  // The entry goes into a copy, so the car in memory never shows it as a prop.
  std::vector<DecorateData> props = car.props_;
  props.push_back({kBadgeEntryID, {0, -100, 0}, {}, car.badges_});
  engine::WriteList(w, props, decorations);
}

std::optional<CarData> CarDataSerializer::Read(engine::Reader& r) const {
  DecorateDataSerializer decorations;
  CarData car;
  car.id_ = r.I32();
  car.bodyName_ = r.Text(255);
  car.leftWheelID_ = r.I32();
  car.rightWheelID_ = r.I32();
  car.topLightID_ = r.I32();
  auto rockets = engine::ReadList(r, decorations);
  auto smokes = engine::ReadList(r, decorations);
  auto props = engine::ReadList(r, decorations);
  if (!r.Ok() || !rockets || !smokes || !props) return std::nullopt;
  car.rockets_ = std::move(*rockets);
  car.smokes_ = std::move(*smokes);
  car.props_ = std::move(*props);
  // Runs before the car is handed out, so no caller meets the extra entry. An entry with order 6
  // sets bits 1 and 2.
  std::erase_if(car.props_, [&](const DecorateData& d) {
    if (d.id_ != kBadgeEntryID) return false;
    car.badges_ |= d.ord_;
    return true;
  });
  return car;
}

}  // namespace game
