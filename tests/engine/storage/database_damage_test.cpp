// A database file that SQLite finds damaged is set aside whole and the store starts fresh.
#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/preferences.h"
#include "engine/storage/save_package.h"
#include "tests/engine/storage/car_like_record.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

using Damage = std::function<void(std::vector<uint8_t>&)>;

// One way to damage a file: the function edits the file's bytes in memory, and the name becomes
// part of the test's name.
struct DamageCase {
  const char* name;
  Damage damage;
};

// The offsets count in pages of 4096 bytes. Both parameterised tests first assert that the file is
// larger than three pages; without that, the subtraction for the last page could wrap around and
// the cut to one page might lengthen the file.
const DamageCase kDamage[] = {
    {"text file", [](std::vector<uint8_t>& b) { b.assign(5000, 'z'); }},
    {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(60); }},
    {"cut to one page", [](std::vector<uint8_t>& b) { b.resize(4096); }},
    {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
    {"header magic overwritten", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
    {"second page scrambled",
     [](std::vector<uint8_t>& b) {
       for (size_t i = 4096; i < 8192 && i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
     }},
    {"last page scrambled",
     [](std::vector<uint8_t>& b) {
       for (size_t i = b.size() - 4096; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13);
     }},
};

class DatabaseDamage : public ::testing::TestWithParam<DamageCase> {
 protected:
  testrec::TempDir dir;
  testrec::LogCapture log;
  testrec::CarSerializer serializer;
};

TEST_P(DatabaseDamage, SaveDatabaseIsKeptAsideAndStartsEmpty) {
  std::filesystem::path file;
  {
    // The inner scope closes the package before the file is read and changed, so no open
    // connection can write to it in between.
    SavePackage package(dir.path());
    // Enough data for several pages, so that damage can hit the tables.
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(package.SaveList("list" + std::to_string(i), testrec::MakeCars(27, 20, i), serializer));
    file = package.DatabaseFile();
  }
  // A remaining -wal file could hold pages that are not yet in the main file, and the damage below
  // would then touch just part of the data.
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));  // closed cleanly
  std::vector<uint8_t> bytes = testrec::ReadBytes(file);
  ASSERT_GT(bytes.size(), 3u * 4096);
  GetParam().damage(bytes);
  testrec::WriteBytes(file, bytes);
  log.Clear();

  SavePackage package(dir.path());
  // list3 was saved above, so its absence shows that the store started fresh and took nothing over
  // from the damaged file.
  EXPECT_FALSE(package.LoadList("list3", serializer));
  EXPECT_TRUE(log.Reported("is damaged")) << log.All();
  std::vector<std::filesystem::path> aside = dir.Find("saves.db.damaged-");
  ASSERT_EQ(aside.size(), 1u) << log.All();
  // The file set aside must equal the damaged bytes exactly: it was moved away, not repaired or
  // rewritten, so its data could still be recovered by hand.
  EXPECT_EQ(testrec::ReadBytes(aside[0]), bytes);
  // The fresh database works.
  ASSERT_TRUE(package.SaveList("list3", testrec::MakeCars(1, 1, 1), serializer));
  EXPECT_EQ(package.LoadList("list3", serializer), testrec::MakeCars(1, 1, 1));
}

TEST_P(DatabaseDamage, PreferenceDatabaseIsKeptAsideAndStartsEmpty) {
  std::filesystem::path file;
  {
    Preferences prefs(dir.path());
    // The values alone come to 400 * 40 = 16000 bytes, more than the three pages (12288 bytes)
    // asserted below.
    for (int i = 0; i < 400; ++i)
      ASSERT_TRUE(prefs.SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26)));
    file = prefs.DatabaseFile();
  }
  std::vector<uint8_t> bytes = testrec::ReadBytes(file);
  ASSERT_GT(bytes.size(), 3u * 4096);
  GetParam().damage(bytes);
  testrec::WriteBytes(file, bytes);
  log.Clear();

  Preferences prefs(dir.path());
  // key5 was stored before the damage, so getting the default back means the old table is no
  // longer read.
  EXPECT_EQ(prefs.GetString("key5", "default"), "default");
  EXPECT_TRUE(log.Reported("is damaged")) << log.All();
  EXPECT_EQ(dir.Find("prefs.db.damaged-").size(), 1u);
  EXPECT_TRUE(prefs.SetInt("FirstRun", 1));
  EXPECT_EQ(prefs.GetInt("FirstRun"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DatabaseDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& param) {
                           // GoogleTest accepts just letters, digits and underscores here, so "cut
                           // in half" becomes cut_in_half. Names in kDamage must still differ
                           // after this replacement.
                           std::string name = param.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(DatabaseDamageSetAside, SecondDamageGetsItsOwnName) {
  testrec::TempDir dir;
  testrec::LogCapture log;
  // The second round puts a new damaged file where the first round's fresh database was. Both
  // set-aside files must remain; reusing the name would overwrite the first one.
  for (int round = 0; round < 2; ++round) {
    testrec::WriteBytes(dir / "saves.db", std::vector<uint8_t>(1000, 'q'));
    SavePackage package(dir.path());
    EXPECT_TRUE(package.SaveValue("k", std::vector<uint8_t>{1}));
  }
  EXPECT_EQ(dir.Find("saves.db.damaged-").size(), 2u);
}

}  // namespace
}  // namespace engine
