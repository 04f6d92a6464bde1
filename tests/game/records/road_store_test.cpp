// The child's own roads in the store beside the cars: kept newest first, at most nine, whole
// or not at all through every fault of the disk, and read back without a piece the content
// no longer has. No fault may cost a road or a car.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"
#include "tests/game/game_fixture.h"
#include "tests/support/small_disk.h"

using game::App;
using game::CarData;
using game::Mgr;
using game::RoadData;
using game::RoadStore;

namespace {

class RoadStoreTest : public test::GameFixture {
 protected:
  RoadStoreTest() { NewRun(); }

  // A new run on the data folder: the store reads cars and roads afresh.
  void NewRun() {
    Restart();
    App::MgrConfig();
    Frames(1);
    roads = &Mgr::Data()->roads_;
    roads->clock = [this] { return now; };
    Mgr::Data()->clock = [this] { return now; };
    roads->Load([](const std::string& piece) { return kPieces.contains(piece); });
  }

  static engine::Image Picture(uint8_t shade) { return engine::Image{4, 2, std::vector<uint8_t>(4 * 2 * 4, shade)}; }

  // Two cars and two roads, the second road built first.
  void SeedStore() {
    for (int body : {0, 3}) {
      Mgr::Data()->car_ = std::make_shared<CarData>(body);
      ASSERT_TRUE(Mgr::Data()->SaveCar(Picture(static_cast<uint8_t>(body + 1))));
      now += 60;
    }
    for (const std::vector<std::string>& places : {Places({"Ramp", "Bump"}), Places({"Dip", "", "Pool"})}) {
      roads->StartNew();
      roads->road_.places_ = places;
      ASSERT_TRUE(roads->SaveCurrent(Picture(static_cast<uint8_t>(places.size()))));
      now += 60;
    }
  }

  static std::vector<std::string> Places(std::vector<std::string> pieces) {
    pieces.resize(RoadStore::kStartPlaces);
    return pieces;
  }

  // Every road listed has its own picture, and no road picture lies about that none lists.
  void ExpectPicturesWhole() {
    std::set<std::string> listed;
    for (const RoadData& road : roads->roads_) {
      EXPECT_TRUE(roads->LoadPicture(road)) << road.pictureName_;
      listed.insert(road.pictureName_);
    }
    for (const engine::PictureFile& file : game::SaveStore().Pictures())
      if (file.name.starts_with("Road")) {
        EXPECT_TRUE(listed.contains(file.name)) << file.name << " is listed by no road";
      }
  }

  std::vector<std::vector<std::string>> StoredPlaces() const {
    std::vector<std::vector<std::string>> all;
    for (const RoadData& road : roads->roads_) all.push_back(road.places_);
    return all;
  }

  static inline const std::set<std::string> kPieces = {"Ramp", "Bump", "Dip", "Pool", "Seesaw"};
  RoadStore* roads = nullptr;
  std::time_t now = 1767225600;
};

TEST_F(RoadStoreTest, RoadsComeBackNewestFirstTheBuilderOnTheLastAndTheTenthDropsTheOldest) {
  EXPECT_EQ(roads->index_, -1);
  EXPECT_EQ(roads->road_.places_.size(), RoadStore::kStartPlaces);
  EXPECT_TRUE(roads->SaveCurrent(Picture(1))) << "an empty new road has nothing to keep";
  EXPECT_TRUE(roads->roads_.empty());

  SeedStore();
  NewRun();
  ASSERT_EQ(StoredPlaces(), (std::vector<std::vector<std::string>>{Places({"Dip", "", "Pool"}), Places({"Ramp", "Bump"})}));
  EXPECT_EQ(roads->index_, 0);
  EXPECT_EQ(roads->road_.places_, Places({"Dip", "", "Pool"}));

  // The older road opened, changed and saved moves first under a new picture.
  roads->Open(1);
  const std::string oldPicture = roads->road_.pictureName_;
  roads->road_.places_[2] = "Seesaw";
  ASSERT_TRUE(roads->SaveCurrent(Picture(9)));
  EXPECT_EQ(StoredPlaces().front(), Places({"Ramp", "Bump", "Seesaw"}));
  EXPECT_FALSE(std::filesystem::exists(dataDir / oldPicture));
  EXPECT_EQ(roads->LoadPicture(roads->roads_.front())->rgba[0], 9);

  for (int i = 0; i < 8; ++i) {
    now += 1;
    roads->StartNew();
    roads->road_.places_[0] = "Bump";
    ASSERT_TRUE(roads->SaveCurrent(Picture(20)));
  }
  EXPECT_EQ(roads->roads_.size(), RoadStore::kMaxRoads);
  EXPECT_EQ(StoredPlaces().back(), Places({"Ramp", "Bump", "Seesaw"})) << "the oldest road went";
  ExpectPicturesWhole();

  // A picture left by a save cut short goes at the next start when it is older than the
  // newest road; a newer one may belong to a save on its way and stays.
  const std::string stray = game::RoadPictureName(now - 3600), fresh = game::RoadPictureName(now + 3600);
  ASSERT_TRUE(game::SaveStore().SavePicture(stray, Picture(1)));
  ASSERT_TRUE(game::SaveStore().SavePicture(fresh, Picture(1)));
  const auto newest = std::filesystem::last_write_time(dataDir / roads->roads_.front().pictureName_);
  std::filesystem::last_write_time(dataDir / stray, newest - std::chrono::hours(1));
  std::filesystem::last_write_time(dataDir / fresh, newest + std::chrono::hours(1));
  NewRun();
  EXPECT_EQ(roads->roads_.size(), RoadStore::kMaxRoads);
  EXPECT_EQ(Mgr::Data()->carDatas_.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dataDir / stray));
  EXPECT_TRUE(std::filesystem::exists(dataDir / fresh));
  std::filesystem::remove(dataDir / fresh);
  ExpectPicturesWhole();
}

// A save of an opened road meets a fault at each step of writing its picture, or its list
// write finds the database locked by another writer: the save fails with a warning and the
// next run shows every road and car as before.
TEST_F(RoadStoreTest, EveryFailingStepOfASaveLeavesEveryRoadAndCarAsTheyWere) {
  struct Fault {
    const char* what;
    int step;  // the failing step of the picture write, or -1: the list write fails
  };
  const Fault faults[] = {{"picture open", 0},  {"picture write", 1},  {"picture flush", 2},
                          {"picture close", 3}, {"picture rename", 4}, {"folder flush", 5},
                          {"list write", -1}};
  const std::filesystem::path base = dataDir;
  int run = 0;
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    dataDir = base / std::to_string(run++);
    NewRun();
    SeedStore();
    const auto before = StoredPlaces();
    const size_t cars = Mgr::Data()->carDatas_.size();
    roads->Open(1);
    roads->road_.places_[5] = "Seesaw";
    sqlite3* holder = nullptr;
    if (f.step >= 0) {
      engine::SetAtomicFaultHook([&](engine::AtomicStep step) { return static_cast<int>(step) == f.step; });
    } else {
      ASSERT_EQ(sqlite3_open((dataDir / "saves.db").c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    log.clear();
    EXPECT_FALSE(roads->SaveCurrent(Picture(7)));
    engine::SetAtomicFaultHook(nullptr);
    if (holder) sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(Logged("warning: The road was not saved"));
    EXPECT_EQ(StoredPlaces(), before);
    EXPECT_EQ(roads->road_.places_[5], "Seesaw") << "the road in hand keeps what the child built";

    NewRun();
    EXPECT_EQ(StoredPlaces(), before);
    EXPECT_EQ(Mgr::Data()->carDatas_.size(), cars);
    ExpectPicturesWhole();
  }
}

// A damaged list of roads is kept aside with a warning and the builder starts a new road; a
// road naming a piece the content no longer has shows without it, and its stored record keeps
// it until that road is saved again. The cars never notice.
TEST_F(RoadStoreTest, ADamagedRoadListOrAnUnknownPieceCostsNoRoadAndNoCar) {
  SeedStore();
  roads->StartNew();
  roads->road_.places_ = Places({"Bump", "Rocket", "Ramp"});
  ASSERT_TRUE(roads->SaveCurrent(Picture(3)));
  log.clear();
  NewRun();
  EXPECT_TRUE(Logged("warning: A saved road names the piece 'Rocket'"));
  EXPECT_EQ(roads->road_.places_, Places({"Bump", "", "Ramp"}));
  EXPECT_EQ(StoredPlaces().front(), Places({"Bump", "Rocket", "Ramp"}));
  roads->Open(1);  // another road saved beside it keeps it as it is stored
  ASSERT_TRUE(roads->SaveCurrent(Picture(4)));
  EXPECT_EQ(StoredPlaces()[1], Places({"Bump", "Rocket", "Ramp"}));

  const std::vector<uint8_t> garbage = {0x54, 0x43, 0x53, 0x4c, 0x01, 0xff, 0xff};
  ASSERT_TRUE(game::SaveStore().SaveValue(RoadStore::kRoadListKey, garbage));
  log.clear();
  NewRun();
  EXPECT_TRUE(roads->roads_.empty());
  EXPECT_EQ(roads->index_, -1);
  EXPECT_TRUE(Logged("warning:"));
  EXPECT_EQ(Mgr::Data()->carDatas_.size(), 2u);
  // The damaged value is kept aside, not lost; a new road may be saved in its place.
  roads->road_.places_[0] = "Dip";
  EXPECT_TRUE(roads->SaveCurrent(Picture(5)));
  NewRun();
  EXPECT_EQ(StoredPlaces(), std::vector<std::vector<std::string>>{Places({"Dip"})});
}

// A data folder that cannot be written: every road still shows and a save fails with a warning.
TEST_F(RoadStoreTest, AReadOnlyFolderShowsEveryRoadAndChangesNothing) {
  test::SmallDisk disk(1u << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs here: " << disk.Why();
  dataDir = disk.path() / "data";
  NewRun();
  SeedStore();
  const auto before = StoredPlaces();
  Restart();
  ASSERT_TRUE(disk.SetReadOnly(true));
  NewRun();
  EXPECT_EQ(StoredPlaces(), before);
  roads->road_.places_[7] = "Bump";
  log.clear();
  EXPECT_FALSE(roads->SaveCurrent(Picture(8)));
  EXPECT_TRUE(Logged("warning: The road was not saved"));
  EXPECT_EQ(StoredPlaces(), before);
  EXPECT_EQ(Mgr::Data()->carDatas_.size(), 2u);
  Restart();
  ASSERT_TRUE(disk.SetReadOnly(false));
}

}  // namespace
