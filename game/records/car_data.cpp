#include "game/records/car_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace game {

void DecorateDataSerializer::Write(engine::Writer& w, const DecorateData& d) const {
  w.I32(d._ID);
  w.F32(d._Pos.x);
  w.F32(d._Pos.y);
  w.F32(d._Pos.z);
  w.F32(d._Rot.x);
  w.F32(d._Rot.y);
  w.F32(d._Rot.z);
  w.F32(d._Rot.w);
  w.I32(d._Ord);
}

std::optional<DecorateData> DecorateDataSerializer::Read(engine::Reader& r) const {
  DecorateData d;
  d._ID = r.I32();
  d._Pos = {r.F32(), r.F32(), r.F32()};
  d._Rot.x = r.F32();
  d._Rot.y = r.F32();
  d._Rot.z = r.F32();
  d._Rot.w = r.F32();
  d._Ord = r.I32();
  if (!r.Ok()) return std::nullopt;
  // A damaged or foreign file may hold numbers no placement can use; the piece then sits at
  // the car's centre, upright, and the rest of the car is kept.
  const auto finite = [](std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  };
  if (!finite({d._Pos.x, d._Pos.y, d._Pos.z})) d._Pos = {};
  const float length = d._Rot.x * d._Rot.x + d._Rot.y * d._Rot.y + d._Rot.z * d._Rot.z + d._Rot.w * d._Rot.w;
  if (!finite({d._Rot.x, d._Rot.y, d._Rot.z, d._Rot.w}) || !std::isfinite(length) || length < 1e-6f) d._Rot = {};
  return d;
}

void CarDataSerializer::Write(engine::Writer& w, const CarData& car) const {
  DecorateDataSerializer decorations;
  w.I32(car._ID);
  w.Text(car._BodyName);
  w.I32(car._LeftWheelID);
  w.I32(car._RightWheelID);
  w.I32(car._TopLightID);
  engine::WriteList(w, car._Rockets, decorations);
  engine::WriteList(w, car._Smokes, decorations);
  if (car._Badges == 0) {
    engine::WriteList(w, car._Props, decorations);
    return;
  }
  std::vector<DecorateData> props = car._Props;
  props.push_back({kBadgeEntryID, {0, -100, 0}, {}, car._Badges});
  engine::WriteList(w, props, decorations);
}

std::optional<CarData> CarDataSerializer::Read(engine::Reader& r) const {
  DecorateDataSerializer decorations;
  CarData car;
  car._ID = r.I32();
  car._BodyName = r.Text(255);
  car._LeftWheelID = r.I32();
  car._RightWheelID = r.I32();
  car._TopLightID = r.I32();
  auto rockets = engine::ReadList(r, decorations);
  auto smokes = engine::ReadList(r, decorations);
  auto props = engine::ReadList(r, decorations);
  if (!r.Ok() || !rockets || !smokes || !props) return std::nullopt;
  car._Rockets = std::move(*rockets);
  car._Smokes = std::move(*smokes);
  car._Props = std::move(*props);
  std::erase_if(car._Props, [&](const DecorateData& d) {
    if (d._ID != kBadgeEntryID) return false;
    car._Badges |= d._Ord;
    return true;
  });
  return car;
}

}  // namespace game
