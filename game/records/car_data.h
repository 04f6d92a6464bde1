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
};

class DecorateDataSerializer final : public engine::Serializer<DecorateData> {
 public:
  void Write(engine::Writer& writer, const DecorateData& record) const override;
  std::optional<DecorateData> Read(engine::Reader& reader) const override;
};

class CarDataSerializer final : public engine::Serializer<CarData> {
 public:
  void Write(engine::Writer& writer, const CarData& record) const override;
  std::optional<CarData> Read(engine::Reader& reader) const override;
};

}  // namespace game
