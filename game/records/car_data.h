// A saved car: which body, wheels, roof light and decorations, and the name of
// the picture that holds its painted body. Fields are stored in declaration order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/storage/serializer.h"

namespace game {

// One decoration placed on a car, in the car model's local coordinates.
struct DecorateData {
  int32_t _ID = 0;            // index among the templates of its decoration type
  engine::Vec3 _Pos;          // local position on the car model
  engine::Quat _Rot;          // local rotation on the car model
  int32_t _Ord = 0;           // sorting order of its sprite
};

class CarData final {
 public:
  CarData() = default;
  explicit CarData(int32_t id) : _ID(id) {}

  int32_t _ID = 0;                // the car body
  std::string _BodyName;          // painted body picture; empty until first saved
  int32_t _LeftWheelID = 0;
  int32_t _RightWheelID = 0;
  int32_t _TopLightID = -1;       // -1: no roof light
  std::vector<DecorateData> _Rockets;
  std::vector<DecorateData> _Smokes;
  std::vector<DecorateData> _Props;
  // The adventures this car has finished: bit n for adventure "expN".
  int32_t _Badges = 0;

  bool HasBadge(int adventure) const { return adventure > 0 && adventure < 31 && (_Badges >> adventure & 1); }
};

class DecorateDataSerializer final : public engine::Serializer<DecorateData> {
 public:
  void Write(engine::Writer& writer, const DecorateData& record) const override;
  std::optional<DecorateData> Read(engine::Reader& reader) const override;
};

// The badges ride in the stored record as one extra entry of the prop list (its sorting
// order holds them), with a template number no prop has, placed far below the car. A game
// from before badges reads the record as it always did and keeps the car, with at most a
// stray prop out of sight; this one takes the entry out again on reading, and a record
// without it has no badge.
inline constexpr int32_t kBadgeEntryID = 0x42414447;

class CarDataSerializer final : public engine::Serializer<CarData> {
 public:
  void Write(engine::Writer& writer, const CarData& record) const override;
  std::optional<CarData> Read(engine::Reader& reader) const override;
};

}  // namespace game
