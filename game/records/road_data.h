// A child's own road: which piece of the level kit begins at each place along it, from the
// start, and the name of its small picture. Fields are stored in declaration order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/serializer.h"

namespace game {

class RoadData final {
 public:
  std::string pictureName_;          // small picture of the road; empty until first saved
  // One entry a place: the template name (Prefabs/Road/<name>) of the piece that begins
  // there, or empty. A piece two places long leaves the place after it empty.
  std::vector<std::string> places_;

  bool Empty() const;
  bool operator==(const RoadData&) const = default;
};

class RoadDataSerializer final : public engine::Serializer<RoadData> {
 public:
  void Write(engine::Writer& writer, const RoadData& record) const override;
  std::optional<RoadData> Read(engine::Reader& reader) const override;
};

}  // namespace game
