/*
 * Stores a road as its picture name, a count and one text a place, and reads it back in that same
 * order, so both sides must change together.
 */
#include "game/records/road_data.h"

#include <algorithm>

namespace game {

namespace {
constexpr size_t kMaxStoredPlaces = 64;  // far more than any road the builder makes
constexpr size_t kMaxPieceName = 128;
}  // namespace

bool RoadData::Empty() const {
  // A road without places counts as empty too: all_of is true for an empty range.
  return std::all_of(places_.begin(), places_.end(), [](const std::string& p) { return p.empty(); });
}

void RoadDataSerializer::Write(engine::Writer& w, const RoadData& road) const {
  w.Text(road.pictureName_);
  w.Count(road.places_.size());
  for (const std::string& piece : road.places_) w.Text(piece);
}

std::optional<RoadData> RoadDataSerializer::Read(engine::Reader& r) const {
  RoadData road;
  road.pictureName_ = r.Text(1024);
  const size_t count = r.Count(kMaxStoredPlaces, 4);
  for (size_t i = 0; i < count && r.Ok(); ++i) road.places_.push_back(r.Text(kMaxPieceName));
  // A road cut short is dropped whole, never returned half read.
  if (!r.Ok()) return std::nullopt;
  return road;
}

}  // namespace game
