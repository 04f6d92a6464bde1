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
  int32_t id_ = 0;            // index among the templates of its decoration type
  engine::Vec3 pos_;          // local position on the car model
  engine::Quat rot_;          // local rotation on the car model
  int32_t ord_ = 0;           // sorting order of its sprite
};

class CarData final {
 public:
  CarData() = default;
  explicit CarData(int32_t id) : id_(id) {}

  int32_t id_ = 0;                // the car body
  std::string bodyName_;          // painted body picture; empty until first saved
  int32_t leftWheelID_ = 0;
  int32_t rightWheelID_ = 0;
  int32_t topLightID_ = -1;       // -1: no roof light
  std::vector<DecorateData> rockets_;
  std::vector<DecorateData> smokes_;
  std::vector<DecorateData> props_;
  // The adventures this car has finished: bit n for adventure "expN".
  int32_t badges_ = 0;

  bool HasBadge(int adventure) const { return adventure > 0 && adventure < 31 && (badges_ >> adventure & 1); }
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
