/*
 * Keeps the stored roads in roads_ and a working copy of one in road_, with index_ linking the
 * two. Load comes first: it reads the list, clears leftover pictures and opens the newest road.
 * SaveCurrent builds the next list in a copy and takes it over only once the save package has
 * accepted it, so a failed save leaves roads_ as it was.
 */
#include "game/records/road_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "game/core/services.h"
#include "game/records/picture_names.h"

namespace game {

std::string RoadPictureName(std::time_t when) { return TimedPictureName("Road", when); }

bool IsRoadPictureName(const std::string& name) { return IsTimedPictureName(name, "Road"); }

void RoadStore::RemoveOrphanPictures() {
  engine::SavePackage& store = SaveStore();
  if (!store.Writable()) return;
  std::set<std::string> listed;
  for (const RoadData& road : roads_) listed.insert(road.pictureName_);
  const std::vector<engine::PictureFile> pictures = store.Pictures();
  std::optional<std::filesystem::file_time_type> newest;
  for (const engine::PictureFile& p : pictures)
    if (listed.contains(p.name) && (!newest || p.modified > *newest)) newest = p.modified;
  // As with the cars: only older than the newest listed road (a newer one may belong to a save
  // on its way), and never one that data kept aside may name.
  const std::optional<std::set<std::string>> kept = newest ? store.KeptAsidePictures() : std::nullopt;
  // Without a listed picture on disk there is no date to compare with, so nothing is removed, even
  // if unlisted pictures exist.
  if (!kept) return;
  for (const engine::PictureFile& p : pictures)
    if (!listed.contains(p.name) && !kept->contains(p.name) && IsRoadPictureName(p.name) && p.modified < *newest)
      store.DeletePicture(p.name);
}

void RoadStore::Load(const PieceCheck& known) {
  if (m_Loaded) return;
  // Set before the read, so a failed one is not tried again and later calls keep the road that is
  // open.
  m_Loaded = true;
  m_Known = known;
  roads_.clear();
  engine::ReadStatus status = engine::ReadStatus::Absent;
  auto list = SaveStore().LoadList(kRoadListKey, RoadDataSerializer{}, &status);
  // An absent list counts as readable, or the first road could never be saved.
  m_ListReadable = status != engine::ReadStatus::Failed;
  if (!m_ListReadable) engine::Log::Warning("The saved roads could not be read; nothing is saved over them in this run");
  if (list) roads_ = std::move(*list);
  if (m_ListReadable) RemoveOrphanPictures();
  if (roads_.empty()) {
    StartNew();
  } else {
    Open(0);
  }
}

// Works on a copy: roads_ keeps the unknown piece's name, and the store loses it only when this
// road is itself saved again.
RoadData RoadStore::Shown(const RoadData& stored) const {
  RoadData road = stored;
  for (std::string& piece : road.places_)
    if (!piece.empty() && m_Known && !m_Known(piece)) {
      engine::Log::Warning("A saved road names the piece '" + piece + "', which this game does not have: it is left out");
      piece.clear();
    }
  // Only lengthens: 5 stored places become 8, while 10 stay 10.
  if (road.places_.size() < kStartPlaces) road.places_.resize(kStartPlaces);
  return road;
}

void RoadStore::StartNew() {
  road_ = RoadData{};
  road_.places_.resize(kStartPlaces);
  index_ = -1;
}

void RoadStore::Open(size_t index) {
  if (index >= roads_.size()) return StartNew();
  road_ = Shown(roads_[index]);
  index_ = static_cast<int>(index);
}

std::string RoadStore::NewPictureName() const {
  // The road's own last picture, the clock set back or two saves in one second would write
  // over a picture still listed: take the next free second.
  std::time_t when = clock();
  std::string name = RoadPictureName(when);
  std::error_code ec;
  // If the names for 12:00:00 and 12:00:01 exist, the picture is named for 12:00:02.
  for (int tries = 0; std::filesystem::exists(SaveStore().DataDir() / name, ec) && tries < 100000; ++tries)
    name = RoadPictureName(++when);
  return name;
}

bool RoadStore::SaveCurrent(const engine::Image& picture) {
  // A stored road that has been emptied does not stop here: its index is 0 or more, so it is saved
  // as empty.
  if (index_ < 0 && road_.Empty()) return true;
  if (!m_ListReadable) {
    engine::Log::Warning("The road was not saved: the saved roads could not be read, and writing would replace them");
    return false;
  }
  if (!SaveStore().Writable()) {
    engine::Log::Warning("The road was not saved: the saved roads can only be read");
    return false;
  }
  RoadData saved = road_;
  saved.pictureName_ = NewPictureName();
  std::vector<RoadData> roads = roads_;
  std::vector<std::string> obsolete;
  if (index_ >= 0 && static_cast<size_t>(index_) < roads.size()) {
    obsolete.push_back(roads[static_cast<size_t>(index_)].pictureName_);
    roads.erase(roads.begin() + index_);
  }
  // A new road on top of 9 makes 10, and the last one goes. Saving a stored one takes it out
  // first, so 9 stay 9 and none is dropped.
  roads.insert(roads.begin(), saved);
  while (roads.size() > kMaxRoads) {
    obsolete.push_back(roads.back().pictureName_);
    roads.pop_back();
  }
  // A record without a picture has an empty name, which is no file to delete.
  std::erase(obsolete, std::string{});
  if (!SaveStore().SaveListWithPicture(kRoadListKey, roads, RoadDataSerializer{}, saved.pictureName_, picture,
                                       obsolete)) {
    engine::Log::Warning("The road was not saved; the saved roads stay as they were");
    return false;
  }
  roads_ = std::move(roads);
  road_.pictureName_ = saved.pictureName_;
  // The road now stands first; with its old index the next save would replace another road, and
  // with -1 it would add a second copy.
  index_ = 0;
  return true;
}

std::optional<engine::Image> RoadStore::LoadPicture(const RoadData& road) const {
  if (road.pictureName_.empty()) return std::nullopt;
  return SaveStore().LoadPicture(road.pictureName_);
}

}  // namespace game
