// The child's own roads, kept beside the cars in the same database: at most 9, the last one
// built first (the road builder opens on it), each with a small picture.
//
// A road is saved whole or not at all, like a car: its new picture under a name no file has,
// then the list that names it (one transaction), and only then its old picture goes. A list
// that could not be read is never written over in that run.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "game/records/road_data.h"

namespace game {

class RoadStore final {
 public:
  static constexpr size_t kMaxRoads = 9;
  static constexpr size_t kStartPlaces = 8;
  static constexpr const char* kRoadListKey = "RoadDatas";

  // Whether the content still has a piece of that name; a store without one takes every name.
  using PieceCheck = std::function<bool(const std::string& piece)>;

  std::vector<RoadData> roads_;  // as stored, newest first
  RoadData road_;                // the road being built or driven
  int index_ = -1;               // its place in roads_, or -1 for a road not saved yet

  // Reads the stored roads once per run and opens the newest one (or a new empty road).
  // A piece the content no longer has is left out of the road shown, with a warning. Road
  // pictures that no road lists and that are older than the newest listed one (a save cut
  // short) are removed.
  void Load(const PieceCheck& known);
  bool loaded() const { return m_Loaded; }
  bool listReadable() const { return m_ListReadable; }

  // A fresh road of empty places, not saved until it holds a piece.
  void StartNew();
  // Opens a stored road.
  void Open(size_t index);

  // Saves the current road with its picture and puts it first; the tenth road drops the
  // oldest with its picture. An empty new road is not saved (true: nothing to keep). False
  // (logged) when it could not be saved: the store then holds what it held before.
  bool SaveCurrent(const engine::Image& picture);

  std::optional<engine::Image> LoadPicture(const RoadData& road) const;

  // Local clock used for new picture names (tests set their own).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

 private:
  std::string NewPictureName() const;
  RoadData Shown(const RoadData& stored) const;
  void RemoveOrphanPictures();

  bool m_Loaded = false;
  bool m_ListReadable = true;
  PieceCheck m_Known;
};

// "Road" + yyyyMMddHHmmss + ".png" for a local time: never a car's picture name.
std::string RoadPictureName(std::time_t when);
bool IsRoadPictureName(const std::string& name);

}  // namespace game
