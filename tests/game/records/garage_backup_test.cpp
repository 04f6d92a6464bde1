// The garage's backup file: a round trip of a full garage, a restore into a garage that
// already holds cars, and files that must change nothing; also through the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/png.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/zip_writer.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/records/garage_backup.h"
#include "game/records/mgr_data.h"
#include "game/records/save_listing.h"
#include "tests/game/game_fixture.h"

using game::App;
using game::Mgr;
using game::CarData;
using game::MgrData;

namespace {

namespace fs = std::filesystem;

// A painted body of the real size: blocks of colour drawn from `seed`, different per seed.
engine::Image Painted(uint32_t seed, int width = game::kBodyPictureWidth, int height = game::kBodyPictureHeight) {
  engine::Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // Multiplying by an odd constant keeps different seeds different in 32 bits. The added 7 matters
  // for seed 0: the shifts below turn 0 into 0 for good, which would paint that body black all
  // over.
  uint32_t x = seed * 2654435761u + 7;
  for (int by = 0; by < height; by += 32)
    for (int bx = 0; bx < width; bx += 32) {
      // The state runs on from block to block, so each 32 by 32 block gets its own colour, taken
      // from the low three bytes of x.
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      // The two std::min calls cut the last row and column of blocks at the picture's edge when a
      // side is no multiple of 32.
      for (int y = by; y < std::min(by + 32, height); ++y)
        for (int px = bx; px < std::min(bx + 32, width); ++px) {
          uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + px) * 4];
          p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(x >> 8), p[2] = static_cast<uint8_t>(x >> 16);
          p[3] = 255;
        }
    }
  return image;
}

// A file that cannot be opened gives an empty vector, not an error, so a missing picture shows up
// as a mismatch against the bytes saved earlier.
std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed write is reported here. The empty result alone would go unnoticed in a test that
// expects a refusal, because an empty file is refused as "not a garage backup" too.
std::vector<uint8_t> Zip(std::vector<engine::ZipEntry> entries) {
  std::optional<std::vector<uint8_t>> zip = engine::WriteZip(entries);
  EXPECT_TRUE(zip);
  return zip ? *zip : std::vector<uint8_t>{};
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Runs a game on the fixture's data folder with a clock the tests move by hand. Cars go in through
// Save, backups are made and restored directly on the store, and Wipe starts over with an empty
// folder while `now` keeps its value.
class GarageBackup : public test::GameFixture {
 protected:
  GarageBackup() { Start(); }
  // Runs again after each Wipe: `data` has to be fetched anew and given the test clock again. The
  // clock reads `now` through `this`, so a later change of `now` takes effect at once.
  void Start() {
    App::MgrConfig();
    Frames(1);
    data = Mgr::Data();
    data->clock = [this] { return now; };
  }
  // Saves `count` cars painted from seeds first..first+count-1, the last one newest.
  void Save(int count, uint32_t first = 0) {
    // The fields vary with i so that neighbouring cars differ: with i = 4 the car has id 0, wheels
    // 1 and 2, light 2, a rocket at x 1.0 turned by 40 degrees, and no badge. The prop's 1/3 and
    // 0.7 have no exact binary form, so a round trip that drops digits changes the list.
    for (int i = 0; i < count; ++i) {
      data->car_ = std::make_shared<CarData>(i % 4);
      data->car_->leftWheelID_ = i % 3;
      data->car_->rightWheelID_ = (i + 1) % 3;
      data->car_->topLightID_ = i % 2 ? -1 : 2;
      data->car_->rockets_.push_back({1, {0.25f * i, -1.5f, 0}, engine::Quat::Euler(0, 0, 10.0f * i), 90 + i});
      data->car_->props_.push_back({2, {1.0f / 3, 0.7f, 0}, engine::Quat{}, 95});
      data->car_->badges_ = i % 3 ? 0 : (1 << 1) | (1 << 3);
      // A failed ASSERT leaves only this helper, not the test that called it; gtest allows it here
      // because Save returns void.
      ASSERT_TRUE(data->SaveCar(Painted(first + static_cast<uint32_t>(i))));
      // A minute passes between saves, so that no two cars share a time.
      now += 60;
    }
  }
  std::string ListJson() { return game::CarListJson(Records()).dump(); }
  // Copies the cars instead of sharing them, so the result outlives a Wipe or a reload. The order
  // is that of the garage, newest first.
  std::vector<CarData> Records() {
    std::vector<CarData> out;
    for (const auto& car : data->carDatas_) out.push_back(*car);
    return out;
  }
  // Every file of the data folder with its bytes: what "changes nothing" compares.
  std::map<std::string, std::vector<uint8_t>> Folder() {
    // Keyed by name, so the order in which the directory is read does not matter, and an added,
    // missing or altered file makes two maps unequal. Subfolders are not entered.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(dataDir))
      // The database's shared-memory index may change on a mere read.
      if (e.is_regular_file() && !e.path().string().ends_with("-shm")) files[e.path().filename().string()] = Bytes(e.path());
    return files;
  }
  std::vector<uint8_t> Backup() {
    std::string error;
    std::optional<std::vector<uint8_t>> zip = game::MakeGarageBackup(game::SaveStore(), error);
    EXPECT_TRUE(zip) << error;
    return zip ? *zip : std::vector<uint8_t>{};
  }
  // Reloads the list whether or not the restore succeeded, so that comparisons made afterwards see
  // what the store holds and not what the game still had in memory.
  game::BackupOutcome Restore(std::vector<uint8_t> bytes) {
    game::BackupOutcome out = game::RestoreGarage(game::SaveStore(), std::move(bytes), now);
    data->ReloadCarDatas();
    return out;
  }
  // The game is restarted before its folder is deleted, and Start comes last because it sets up
  // `data` for the empty folder.
  void Wipe() {
    Restart();
    fs::remove_all(dataDir);
    Start();
  }

  MgrData* data = nullptr;
  std::time_t now = 1767225600;
};

TEST_F(GarageBackup, AFullGarageComesBackByteForByteIntoAWipedTablet) {
  Save(27);
  const std::string list = ListJson();
  std::map<std::string, std::vector<uint8_t>> pictures;
  // Read before the Wipe, which deletes these pictures.
  for (const CarData& car : Records()) pictures[car.bodyName_] = Bytes(dataDir / car.bodyName_);
  // Lies beside the data folder, not inside it, or the Wipe would take the backup along. The test
  // therefore has to remove it itself at the end.
  const fs::path file = dataDir.parent_path() / (dataDir.filename().string() + game::kBackupSuffix);
  const game::BackupOutcome saved = game::ExportGarage(game::SaveStore(), file);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(saved.cars, 27);

  Wipe();
  ASSERT_TRUE(data->carDatas_.empty());
  const game::BackupOutcome back = game::ImportGarage(game::SaveStore(), file, now);
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(back.added, 27);
  // ImportGarage works on the store, so the game's own list is stale until this reload.
  data->ReloadCarDatas();
  EXPECT_EQ(ListJson(), list);
  for (const auto& [name, bytes] : pictures) EXPECT_EQ(Bytes(dataDir / name), bytes) << name;

  // The same backup again adds nothing, and says so.
  const game::BackupOutcome again = Restore(Bytes(file));
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.alreadyThere, 27);
  EXPECT_EQ(ListJson(), list);
  fs::remove(file);
}

TEST_F(GarageBackup, ARestoreAddsOnlyTheMissingCarsAndKeepsTheNewestWithinTwentySeven) {
  Save(12);
  const std::vector<uint8_t> backup = Backup();
  const std::vector<CarData> before = Records();

  // A garage holding 4 of them (the same paint, saved under other names) and 2 of its own.
  Wipe();
  now += 100000;
  // Seeds 8 to 11 repeat the paint of the backup's last four cars, but i runs from 0 to 3 instead
  // of 8 to 11, so rockets and wheels differ as well as the names. They can be recognised by their
  // paint alone.
  Save(4, 8);  // the 4 newest of the backup
  Save(2, 500);
  game::BackupOutcome out = Restore(backup);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(out.alreadyThere, 4);
  EXPECT_EQ(out.added, 8);
  EXPECT_EQ(out.leftOut, 0);
  // 4 + 2 cars were there and 12 - 4 = 8 came in, which makes 14.
  EXPECT_EQ(data->carDatas_.size(), 14u);
  // Compares decoded pixels, since the same car may be stored under two names; insert reports
  // false for paint already in the set.
  std::set<std::vector<uint8_t>> paint;
  for (const auto& car : data->carDatas_) {
    std::optional<engine::Image> body = data->LoadBody(*car);
    ASSERT_TRUE(body) << car->bodyName_;
    EXPECT_TRUE(paint.insert(body->rgba).second) << "a car is in the garage twice";
  }

  // A garage with 20 cars of its own has room for the 7 newest of the backup.
  Wipe();
  Save(20, 1000);
  out = Restore(backup);
  ASSERT_TRUE(out.ok) << out.message;
  // 27 places less 20 taken leave 7, and 12 - 7 = 5 cars stay out.
  EXPECT_EQ(out.added, 7);
  EXPECT_EQ(out.leftOut, 5);
  EXPECT_NE(out.message.find("5 left out"), std::string::npos) << out.message;
  ASSERT_EQ(data->carDatas_.size(), MgrData::kMaxCars);
  std::set<std::string> names;
  for (const auto& car : data->carDatas_) names.insert(car->bodyName_);
  // `before` is newest first, so indexes 0 to 6 must be in the garage and 7 to 11 must not.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(names.contains(before[i].bodyName_), i < 7) << i;

  // A picture name that is a path is never used as one: the car comes in under a name of its own.
  Wipe();
  nlohmann::json car = game::CarListJson({before[0]})[0];
  car["_BodyName"] = "../../evil.png";
  // The braces around `car` make a list of one; its picture is found by position, as bodies/0.png.
  const nlohmann::json list = {{"kind", "toycar-garage"}, {"version", 1}, {"cars", {car}}};
  out = Restore(Zip({{"garage.json", Text(list.dump())}, {"bodies/0.png", *engine::EncodePng(Painted(77))}}));
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(data->carDatas_.size(), 1u);
  EXPECT_EQ(data->carDatas_[0]->bodyName_, game::BodyPictureName(now));
  // Two steps up from the data folder is where the forged name would have led.
  EXPECT_FALSE(fs::exists(dataDir.parent_path().parent_path() / "evil.png"));
}

// A backup made before cars earned badges brings its cars back without one.
TEST_F(GarageBackup, ACarFromABackupWithoutBadgesComesBackWithoutOne) {
  Save(1);
  nlohmann::json car = game::CarListJson(Records())[0];
  // Erasing a key that is absent does nothing, so this makes sure the record had badges to lose;
  // the first car saved has i = 0 and gets bits 1 and 3.
  ASSERT_EQ(car["_Badges"], (1 << 1) | (1 << 3));
  car.erase("_Badges");
  Wipe();
  const nlohmann::json list = {{"kind", "toycar-garage"}, {"version", 1}, {"cars", {car}}};
  const game::BackupOutcome out =
      Restore(Zip({{"garage.json", Text(list.dump())}, {"bodies/0.png", *engine::EncodePng(Painted(5))}}));
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_EQ(data->carDatas_.size(), 1u);
  EXPECT_EQ(data->carDatas_[0]->badges_, 0);
}

TEST_F(GarageBackup, ADamagedForeignOrHostileFileChangesNothingAndSaysWhy) {
  Save(2);
  const std::vector<uint8_t> good = Backup();
  std::string error;
  const std::string list = nlohmann::json::parse(game::CarListJson(Records()).dump()).dump();
  // Starts from a valid list of both cars and applies a single change, so that a refusal can be
  // put down to that change.
  auto listWith = [&](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = {{"kind", "toycar-garage"}, {"version", 1}, {"cars", nlohmann::json::parse(list)}};
    change(j);
    return Text(j.dump());
  };
  const std::vector<uint8_t> body0 = *engine::EncodePng(Painted(0)), body1 = *engine::EncodePng(Painted(1));
  // Puts the list first, then the two matching pictures unless `withBodies` is false, then
  // whatever a case adds. Leaving the pictures out lets a case supply just one of them.
  auto backupWith = [&](std::vector<uint8_t> listBytes, std::vector<engine::ZipEntry> more = {},
                        bool withBodies = true) {
    std::vector<engine::ZipEntry> entries = {{"garage.json", std::move(listBytes)}};
    if (withBodies) entries.push_back({"bodies/0.png", body0}), entries.push_back({"bodies/1.png", body1});
    for (auto& e : more) entries.push_back(std::move(e));
    return Zip(entries);
  };
  // Swaps the second picture and leaves the rest valid. Messages count cars from 1, so
  // bodies/1.png belongs to "car 2".
  auto withBody1 = [&](std::vector<uint8_t> picture) {
    return Zip({{"garage.json", listWith([](nlohmann::json&) {})}, {"bodies/0.png", body0}, {"bodies/1.png", picture}});
  };
  std::vector<uint8_t> hugeSide = body1;  // the header claims a picture 100,000 pixels wide
  // A PNG holds its width in bytes 16 to 19, high byte first, after the 8-byte signature and the
  // header chunk's length and type: 0x000186A0 is 100,000. The chunk's checksum is left as it was.
  hugeSide[16] = 0, hugeSide[17] = 1, hugeSide[18] = 0x86, hugeSide[19] = 0xA0;
  // A zip keeps its directory at the end, so the first half has none.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

  // `says` is a part of the expected message, not the whole of it.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* says;
  };
  const Case cases[] = {
      {"an empty file", {}, "not a garage backup"},
      {"not a zip at all", Text("PK\x03\x04 this is no archive"), "not a garage backup"},
      {"a cut-off backup", truncated, "not a garage backup"},
      {"a foreign zip", Zip({{"readme.txt", Text("hello")}, {"photo.png", body0}}), "not a garage backup"},
      {"another kind of list", backupWith(listWith([](nlohmann::json& j) { j["kind"] = "paint-set"; })),
       "not a garage backup"},
      {"a newer version", backupWith(listWith([](nlohmann::json& j) { j["version"] = 2; })), "newer version"},
      {"a path out of the folder", backupWith(listWith([](nlohmann::json&) {}), {{"../saves.db", Text("x")}}),
       "not a garage backup"},
      {"an absolute path", backupWith(listWith([](nlohmann::json&) {}), {{"/tmp/evil.png", body0}}),
       "not a garage backup"},
      {"a picture name that is a path",
       backupWith(listWith([](nlohmann::json& j) { j["cars"][0]["_BodyName"] = "../../saves.db"; }),
                  {{"bodies/../../x.png", body0}}),
       "not a garage backup"},
      {"a file that is no car", backupWith(listWith([](nlohmann::json&) {}), {{"bodies/extra.png", body0}}),
       "not cars"},
      {"a car without its picture", backupWith(listWith([](nlohmann::json&) {}), {{"bodies/0.png", body0}}, false),
       "not cars"},
      {"more cars than a garage holds",
       backupWith(listWith([](nlohmann::json& j) {
         // 2 cars and 26 more make 28, one above the limit of 27.
         for (int i = 0; i < 26; ++i) j["cars"].push_back(j["cars"][0]);
       })),
       "damaged"},
      {"a record with a word for a number",
       backupWith(listWith([](nlohmann::json& j) { j["cars"][1]["_LeftWheelID"] = "big"; })), "car 2 is damaged"},
      {"a record with a huge number",
       backupWith(listWith([](nlohmann::json& j) { j["cars"][0]["_ID"] = 18446744073709551615ull; })),
       "car 1 is damaged"},
      {"a list that is no JSON", backupWith(Text("{\"kind\": \"toycar-garage\", ")), "not a garage backup"},
      // A few kilobytes that unpack to megabytes.
      {"a list bomb", backupWith(std::vector<uint8_t>(3u << 20, ' ')), "too large"},
      {"a picture bomb", withBody1(std::vector<uint8_t>(5u << 20, 0)), "too large"},
      {"a picture that is no PNG", withBody1(Text("GIF89a")), "car 2 is damaged"},
      {"a picture of the wrong size", withBody1(*engine::EncodePng(Painted(1, 64, 64))), "not a car's picture"},
      {"a picture that claims a huge size", withBody1(hugeSide), "car 2 is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken afresh for each case, so one that does change something does not make the following
    // ones fail too.
    const auto folder = Folder();
    const std::string before = ListJson();
    const game::BackupOutcome out = Restore(c.file);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(out.message.rfind("Nothing restored: ", 0), 0u) << out.message;
    EXPECT_EQ(ListJson(), before);
    EXPECT_EQ(Folder(), folder);
    // "bodies/../../x.png", taken from the data folder, would land here.
    EXPECT_FALSE(fs::exists(dataDir.parent_path() / "x.png"));
  }
  // The good one still restores (nothing new: both cars are there).
  EXPECT_TRUE(Restore(good).ok);
}

// ---- the command line

struct Ran {
  // Stays -1 when the command could not be started or did not exit by itself, so it equals no real
  // exit status.
  int status = -1;
  std::string out;
};

Ran Toycar(const std::string& args) {
  Ran run;
  // The pipe carries standard output only, so the error stream is joined to it. The quotes allow
  // spaces in a path, but a path must not contain a single quote itself.
  const std::string command = "'" TOYCAR_EXE "' " + args + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  // Reads to the end before pclose: closing early could cut the command off while it is still
  // writing.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(GarageBackup, TheCommandLineBacksUpAndRestoresWithOneClearLine) {
  Save(3);
  const std::string list = ListJson();
  Restart();  // the store is the command's now
  const fs::path file = dataDir / "Pictures" / "garage.zip";
  const std::string dir = " --data-dir '" + dataDir.string() + "'";

  Ran run = Toycar("--export-garage '" + file.string() + "'" + dir);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Backed up 3 cars"), std::string::npos) << run.out;

  const fs::path other = dataDir.parent_path() / (dataDir.filename().string() + ".restored");
  // Clears what an interrupted earlier run may have left; the import then starts without a data
  // folder.
  fs::remove_all(other);
  run = Toycar("--import-garage '" + file.string() + "' --data-dir '" + other.string() + "'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Restored 3 cars"), std::string::npos) << run.out;
  run = Toycar("--print-saves --data-dir '" + other.string() + "'");
  // Skips anything printed ahead of the list. Parsing both sides and dumping them again makes
  // differences in spacing irrelevant.
  EXPECT_EQ(nlohmann::json::parse(run.out.substr(run.out.find('['))).dump(), nlohmann::json::parse(list).dump());

  // A bad file: non-zero, one line, and the garage as it was.
  const fs::path bad = dataDir / "bad.zip";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command reads it.
  std::ofstream(bad) << "not a backup";
  run = Toycar("--import-garage '" + bad.string() + "' --data-dir '" + other.string() + "'");
  EXPECT_NE(run.status, 0);
  // Compares the whole output, both streams together, so any extra line fails the test.
  EXPECT_EQ(run.out, "toycar: Nothing restored: the file is not a garage backup\n");
  run = Toycar("--print-saves --data-dir '" + other.string() + "'");
  EXPECT_EQ(nlohmann::json::parse(run.out.substr(run.out.find('['))).dump(), nlohmann::json::parse(list).dump());
  run = Toycar("--import-garage '" + (dataDir / "missing.zip").string() + "'" + dir);
  EXPECT_NE(run.status, 0);
  fs::remove_all(other);
}

}  // namespace
