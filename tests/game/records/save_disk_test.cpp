// The car store on a real, small tmpfs: a save on a nearly full disk is whole or absent, a
// read-only folder still shows every car, a list that cannot be read is never written over,
// and `toycar --print-saves` tells an unreadable store from an empty one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <set>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/atomic_file.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"
#include "game/records/save_listing.h"
#include "tests/game/game_fixture.h"
#include "tests/support/small_disk.h"

using game::App;
using game::Mgr;
using game::CarData;
using game::CarRef;
using game::MgrData;

namespace {

constexpr size_t kKiB = 1024;
constexpr size_t kDiskSize = 300 * kKiB;

// A body picture that PNG cannot shrink much, different for every seed.
engine::Image Picture(int side, uint32_t seed) {
  engine::Image image{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4)};
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& byte : image.rgba) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    byte = static_cast<uint8_t>(x);
  }
  return image;
}

std::string Json(const std::vector<CarData>& cars) { return game::CarListJson(cars).dump(); }

std::vector<CarData> Records(const std::vector<CarRef>& cars) {
  std::vector<CarData> out;
  for (const CarRef& car : cars) out.push_back(*car);
  return out;
}

struct Printed {
  int status = -1;
  std::string out;
};

Printed PrintSaves(const std::filesystem::path& dataDir) {
  Printed run;
  const std::string command = "'" TOYCAR_EXE "' --print-saves --data-dir '" + dataDir.string() + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The JSON array at the end of the output (warnings may come first).
nlohmann::ordered_json ListIn(const std::string& out) {
  const size_t at = out.rfind("\n[");
  return nlohmann::ordered_json::parse(at == std::string::npos ? out : out.substr(at + 1), nullptr, false);
}

class SaveDisk : public test::GameFixture {
 protected:
  ~SaveDisk() override { CloseRun(); }

  // A fresh small disk as the data folder; false (with the reason in `skipped`) where the
  // machine refuses to mount one.
  bool MountDisk(size_t bytes = kDiskSize) {
    CloseRun();
    disk.reset();
    disk.emplace(bytes);
    if (!disk->Mounted()) {
      skipped = disk->Why();
      return false;
    }
    dataDir = disk->path() / "data";
    return true;
  }

  // The game's run ends: its engine goes and the stores are closed.
  void CloseRun() {
    delete engine;
    engine = nullptr;
    store = nullptr;
    engine::Resources::Reset();
    game::SetDataDirectory("toycar-data");
  }
  // A new run on the disk: the root is made and its first frame runs (the list is read).
  void NewRun(bool firstFrame = true) {
    CloseRun();
    game::SetDataDirectory(dataDir);
    engine = new engine::Engine();
    App::MgrConfig();
    if (firstFrame) Frames(1);
    store = Mgr::Data();
    store->clock = [this] { return now; };
  }

  // Three older cars, each with its own picture and fields.
  void SaveOlderCars() {
    for (int i = 0; i < 3; ++i) {
      store->car_ = std::make_shared<CarData>(i);
      store->car_->leftWheelID_ = i;
      store->car_->rockets_.push_back({i, {0.5f * i, 0.25f, 0}, {}, 35 + i});
      ASSERT_TRUE(store->SaveCar(Picture(40, 100 + i)));
      pixels[store->car_->bodyName_] = Picture(40, 100 + i).rgba;
      now += 60;
    }
  }

  // Every listed car's picture exists and decodes as the picture saved with that record.
  void ExpectEveryPictureWhole() {
    for (const CarRef& car : store->carDatas_) {
      std::optional<engine::Image> picture = store->LoadBody(*car);
      ASSERT_TRUE(picture) << car->bodyName_;
      ASSERT_TRUE(pixels.contains(car->bodyName_)) << car->bodyName_ << " was never saved";
      EXPECT_EQ(picture->rgba, pixels[car->bodyName_]) << car->bodyName_;
    }
  }

  bool Warned() const {
    for (const std::string& line : log)
      if (line.starts_with("warning:")) return true;
    return false;
  }

  bool SaveUnder(bool reopened, const std::function<void()>& fault, const std::function<void()>& after);

  std::optional<test::SmallDisk> disk;
  int listRefused = 0;
  std::string skipped;
  MgrData* store = nullptr;
  std::time_t now = 1767225600;
  std::map<std::string, std::vector<uint8_t>> pixels;  // every picture saved, by name
};

// One save of a new or a reopened car into a folder of three older cars, with `fault`
// making the disk fail as it will just before the save. It either lands whole (the car
// listed with its new picture) or changes nothing, with a warning; no older car is lost, and
// the next run on the same disk shows exactly that. Returns whether it landed.
bool SaveDisk::SaveUnder(bool reopened, const std::function<void()>& fault, const std::function<void()>& after) {
  pixels.clear();
  NewRun();
  SaveOlderCars();
  const std::vector<CarData> before = Records(store->carDatas_);
  if (reopened) {
    store->car_ = store->carDatas_[1];  // the garage opens the middle car
    store->car_->rightWheelID_ = 3;
    store->car_->smokes_.push_back({2, {-0.5f, 0, 0}, {}, 40});
  } else {
    store->car_ = std::make_shared<CarData>(3);
    store->car_->topLightID_ = 1;
  }
  CarData edited = *store->car_;
  fault();
  log.clear();
  const bool saved = store->SaveCar(Picture(144, 7));
  listRefused += Logged("Could not save 'CarDatas'");  // the picture went in, the list did not
  after();
  edited.bodyName_ = store->car_->bodyName_;
  if (saved) pixels[edited.bodyName_] = Picture(144, 7).rgba;

  // What this run shows is what is on the disk.
  std::vector<CarData> expected = before;
  if (saved) {
    if (reopened) expected.erase(expected.begin() + 1);
    expected.insert(expected.begin(), edited);
  } else {
    EXPECT_TRUE(Warned());
    if (reopened) {
      EXPECT_EQ(store->car_->bodyName_, before[1].bodyName_) << "keeps its old picture";
    }
  }
  EXPECT_EQ(store->carDatas_.size(), expected.size());
  ExpectEveryPictureWhole();

  NewRun();  // a restart on the same disk
  EXPECT_EQ(Json(Records(store->carDatas_)), Json(expected));
  ExpectEveryPictureWhole();
  // Nothing is left that no car lists but the pictures of the older cars' former saves.
  std::set<std::string> listed;
  for (const CarRef& car : store->carDatas_) listed.insert(car->bodyName_);
  for (const engine::PictureFile& file : game::SaveStore().Pictures())
    EXPECT_TRUE(listed.contains(file.name)) << file.name << " is listed by no car";
  return saved;
}

// At each 8 KiB step of free space from 0 to 128 KiB on a real small disk.
TEST_F(SaveDisk, NearlyFullDiskSavesWholeOrNotAtAll) {
  if (!test::SmallDisk(kDiskSize).Mounted()) GTEST_SKIP() << "no tmpfs here; the fault-layer sweep runs instead";
  for (const bool reopened : {false, true}) {
    int landed = 0, refused = 0;
    listRefused = 0;
    for (size_t freeKiB = 0; freeKiB <= 128; freeKiB += 8) {
      SCOPED_TRACE((reopened ? "reopened car, " : "new car, ") + std::to_string(freeKiB) + " KiB free");
      ASSERT_TRUE(MountDisk()) << skipped;
      const bool saved = SaveUnder(
          reopened, [&] { ASSERT_TRUE(disk->LeaveFree(freeKiB * kKiB)) << disk->FreeBytes() << " bytes free"; },
          [] {});
      ++(saved ? landed : refused);
      if (HasFatalFailure()) return;
    }
    // The sweep crosses both points: where the picture fits, and where the list does too.
    EXPECT_GT(landed, 0);
    EXPECT_GT(refused, listRefused);
    EXPECT_GT(listRefused, 0);
  }
}

// Where no disk can be mounted, the same save meets a fault at each step of writing its
// picture (the file layer's fault hook), and a list write that fails (another connection
// holds the database's write lock until SQLite gives up).
TEST_F(SaveDisk, EveryFailingStepOfASaveLeavesTheCarWholeOrAsItWas) {
  if (test::SmallDisk(kDiskSize).Mounted()) GTEST_SKIP() << "a real small disk runs the free-space sweep instead";
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("toycar-faults-" + std::to_string(getpid()));
  struct Fault {
    const char* what;
    int step;  // the failing step of the picture write, or -1: the list write fails
  };
  const Fault faults[] = {{"picture open", 0},  {"picture write", 1},  {"picture flush", 2},
                          {"picture close", 3}, {"picture rename", 4}, {"folder flush", 5},
                          {"list write", -1}};
  int run = 0;
  for (const bool reopened : {false, true})
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(reopened ? "reopened car, " : "new car, ") + f.what);
      dataDir = base / std::to_string(run++);
      sqlite3* holder = nullptr;
      const bool saved = SaveUnder(
          reopened,
          [&] {
            if (f.step >= 0) {
              engine::SetAtomicFaultHook([&](engine::AtomicStep step) { return static_cast<int>(step) == f.step; });
            } else {
              ASSERT_EQ(sqlite3_open((dataDir / "saves.db").c_str(), &holder), SQLITE_OK);
              ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            }
          },
          [&] {
            engine::SetAtomicFaultHook(nullptr);
            if (holder) sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
          });
      EXPECT_FALSE(saved);
      if (HasFatalFailure()) break;
    }
  CloseRun();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

// A data folder that cannot be written: every car still shows, saves and deletes fail with
// a warning and change nothing, and --print-saves lists the cars.
TEST_F(SaveDisk, ReadOnlyFolderShowsEveryCarAndChangesNothing) {
  if (!MountDisk()) GTEST_SKIP() << "no tmpfs here: " << skipped;
  NewRun();
  SaveOlderCars();
  const std::string stored = Json(Records(store->carDatas_));
  CloseRun();
  ASSERT_TRUE(disk->SetReadOnly(true));

  NewRun();
  EXPECT_EQ(Json(Records(store->carDatas_)), stored);
  ExpectEveryPictureWhole();
  log.clear();
  store->car_ = std::make_shared<CarData>(2);
  EXPECT_FALSE(store->SaveCar(Picture(64, 9)));
  EXPECT_TRUE(Warned());
  EXPECT_EQ(store->carDatas_.size(), 3u);
  EXPECT_FALSE(store->DeleteCar(store->carDatas_[0]));
  EXPECT_EQ(Json(Records(store->carDatas_)), stored);
  ExpectEveryPictureWhole();

  const Printed printed = PrintSaves(dataDir);
  EXPECT_EQ(printed.status, 0) << printed.out;
  EXPECT_EQ(ListIn(printed.out).dump(), game::CarListJson(Records(store->carDatas_)).dump()) << printed.out;
  CloseRun();
  ASSERT_TRUE(disk->SetReadOnly(false));
}

// --print-saves prints [] only for a store with no cars, and fails with a message when it
// cannot read the store at all.
TEST_F(SaveDisk, PrintSavesTellsAnEmptyStoreFromAnUnreadableOne) {
  if (!MountDisk()) GTEST_SKIP() << "no tmpfs here: " << skipped;
  std::filesystem::create_directories(dataDir);
  ASSERT_TRUE(disk->SetReadOnly(true));
  Printed empty = PrintSaves(dataDir);  // nothing was ever saved, and nothing can be created
  EXPECT_EQ(empty.status, 0) << empty.out;
  EXPECT_EQ(ListIn(empty.out).dump(), "[]") << empty.out;
  ASSERT_TRUE(disk->SetReadOnly(false));

  // A database that is no database file at all (here a folder in its place).
  std::filesystem::create_directories(dataDir / "saves.db");
  const Printed unreadable = PrintSaves(dataDir);
  EXPECT_EQ(unreadable.status, 1) << unreadable.out;
  EXPECT_NE(unreadable.out.find("cannot be read"), std::string::npos) << unreadable.out;
}

// The list is damaged and the disk too full to keep it aside when the run reads it: it
// cannot be read, and no save in that run replaces it, even once there is room again.
TEST_F(SaveDisk, AListThatCouldNotBeReadIsNeverWrittenOverInThatRun) {
  if (!MountDisk()) GTEST_SKIP() << "no tmpfs here: " << skipped;
  NewRun();
  SaveOlderCars();
  std::vector<uint8_t> damaged = *game::SaveStore().LoadValue(MgrData::kCarListKey);
  damaged.resize(damaged.size() - 3);  // cut short: the cars may still be recovered by hand
  ASSERT_TRUE(game::SaveStore().SaveValue(MgrData::kCarListKey, damaged));

  NewRun(/*firstFrame=*/false);
  game::SaveStore();  // the store opens with room to spare ...
  ASSERT_TRUE(disk->LeaveFree(0));
  Frames(1);  // ... and reads the list with none
  EXPECT_FALSE(store->listReadable());
  EXPECT_TRUE(store->carDatas_.empty());
  disk->FreeUp();

  log.clear();
  store->car_ = std::make_shared<CarData>(1);
  EXPECT_FALSE(store->SaveCar(Picture(40, 5)));
  EXPECT_TRUE(Warned());
  EXPECT_EQ(game::SaveStore().LoadValue(MgrData::kCarListKey), damaged);
}

}  // namespace
