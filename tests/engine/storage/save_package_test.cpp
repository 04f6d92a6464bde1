#include "engine/storage/save_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "engine/storage/database.h"
#include "engine/storage/preferences.h"
#include "engine/storage/save_container.h"
#include "tests/engine/storage/car_like_record.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

using testrec::Car;
using testrec::MakeCars;

constexpr const char* kKey = "CarDatas";

class SavePackageTest : public ::testing::Test {
 protected:
  // The values held aside for `key`, read through a second connection to the same file.
  std::vector<std::vector<uint8_t>> KeptAside(SavePackage& package, const std::string& key) {
    std::vector<std::vector<uint8_t>> values;
    sqlite3* db = nullptr;
    sqlite3_open_v2(package.DatabaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    {
      // The % matches whatever suffix follows ".damaged-", so one query finds every value set
      // aside for this key. The inner block ends the statement's life before the connection is
      // closed.
      Statement q(db, "SELECT value FROM lists WHERE key LIKE ?1 ORDER BY key");
      q.BindText(1, key + ".damaged-%");
      while (q.Step() == SQLITE_ROW) values.push_back(q.ColumnBlob(0));
    }
    sqlite3_close_v2(db);
    return values;
  }

  testrec::TempDir dir;
  testrec::LogCapture log;
  testrec::CarSerializer serializer;
};

TEST_F(SavePackageTest, ListRoundTripsAndSurvivesReopening) {
  const std::vector<Car> cars = MakeCars(27, 20, 3);
  {
    SavePackage package(dir.path());
    ASSERT_TRUE(package.SaveList(kKey, cars, serializer));
    EXPECT_EQ(package.LoadList(kKey, serializer), cars);
  }
  // The first package is gone by now, so the list is read from the file and not from anything the
  // earlier object held.
  SavePackage reopened(dir.path());
  EXPECT_EQ(reopened.LoadList(kKey, serializer), cars);
  EXPECT_FALSE(log.Reported()) << log.All();
}

// On a nearly full disk the write-ahead logs must not take the room of saves: each store's
// log stays within its limit however many saves it has taken.
TEST_F(SavePackageTest, TheWriteAheadLogsStaySmallThroughManySaves) {
  SavePackage package(dir.path());
  Preferences prefs(dir.path());
  struct Store {
    const char* name;
    std::function<bool(int)> save;
    std::filesystem::path log;
  };
  const Store stores[] = {
      {"saves", [&](int i) { return package.SaveList(kKey, MakeCars(27, 20, i), serializer); },
       package.DatabaseFile().string() + "-wal"},
      {"preferences", [&](int i) { return prefs.SetInt("Colour" + std::to_string(i % 7), i); },
       prefs.DatabaseFile().string() + "-wal"},
  };
  for (const Store& store : stores) {
    uintmax_t largest = 0;
    for (int i = 0; i < 100; ++i) {
      ASSERT_TRUE(store.save(i)) << store.name;
      std::error_code ec;
      const uintmax_t size = std::filesystem::file_size(store.log, ec);
      if (!ec) largest = std::max(largest, size);
    }
    EXPECT_LE(largest, 64u * 1024u) << store.name;
  }
  EXPECT_EQ(package.LoadList(kKey, serializer), MakeCars(27, 20, 99));
  EXPECT_EQ(prefs.GetInt("Colour1"), 99);
}

TEST_F(SavePackageTest, MissingKeyIsAbsentAndEmptyListIsPresent) {
  SavePackage package(dir.path());
  EXPECT_FALSE(package.LoadList(kKey, serializer));
  EXPECT_FALSE(package.HasKey(kKey));
  // An empty list is a stored value of its own: loading it gives an optional that holds an empty
  // vector, while a missing key gives an optional with nothing in it.
  ASSERT_TRUE(package.SaveList(kKey, std::vector<Car>{}, serializer));
  std::optional<std::vector<Car>> empty = package.LoadList(kKey, serializer);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(package.DeleteKey(kKey));
  EXPECT_FALSE(package.LoadList(kKey, serializer));
  EXPECT_FALSE(log.Reported()) << log.All();
}

TEST_F(SavePackageTest, SaveReplacesTheWholeList) {
  SavePackage package(dir.path());
  ASSERT_TRUE(package.SaveList(kKey, MakeCars(27, 20, 1), serializer));
  ASSERT_TRUE(package.SaveList(kKey, MakeCars(2, 1, 2), serializer));
  // Going from the longer list to a shorter one shows that no records of the first save are left
  // behind.
  EXPECT_EQ(package.LoadList(kKey, serializer), MakeCars(2, 1, 2));
}

// Cut the stored value at every length and flip every bit: each load is absent with a
// warning and the damaged bytes are kept under a ".damaged-" key, or it is correct.
TEST_F(SavePackageTest, TruncatedOrFlippedValueIsKeptAsideAndReadsAbsent) {
  SavePackage package(dir.path());
  const std::vector<Car> cars = MakeCars(1, 3, 5);  // one decoration in each list
  const std::vector<uint8_t> good = EncodeSaveList(cars, serializer);
  std::vector<std::vector<uint8_t>> damaged;
  // Lengths run from 0 to one byte short of the full value; the full length is left out because
  // that is the good value itself.
  for (size_t length = 0; length < good.size(); ++length)
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(length));
  for (size_t bit = 0; bit < good.size() * 8; ++bit) {
    std::vector<uint8_t> flipped = good;
    // Bit 10, for example, lands in byte 10 / 8 = 1 with the mask 1 << 2 = 4. Each case changes
    // exactly one bit of a new copy.
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    damaged.push_back(std::move(flipped));
  }

  size_t absent = 0;
  for (size_t i = 0; i < damaged.size(); ++i) {
    // SaveValue stores the bytes as they are, without the framing that SaveList adds, so the
    // damage reaches the reader unchanged.
    ASSERT_TRUE(package.SaveValue(kKey, damaged[i]));
    // Cleared for each case, so that a warning found below belongs to this load and not to an
    // earlier one.
    log.Clear();
    std::optional<std::vector<Car>> loaded = package.LoadList(kKey, serializer);
    if (loaded) {
      EXPECT_EQ(*loaded, cars) << "case " << i;
      continue;
    }
    ++absent;
    EXPECT_TRUE(log.Reported("damaged")) << "case " << i;
    EXPECT_FALSE(package.HasKey(kKey)) << "case " << i;
  }
  // CRC-32 catches every single-bit error and every cut: nothing slipped through.
  EXPECT_EQ(absent, damaged.size());
  // Nothing was lost: every damaged value is kept, byte for byte.
  std::multiset<std::string> kept, expected;
  // The multisets compare contents without regard to order, since the order of the kept keys need
  // not be the order in which the cases were saved.
  for (const auto& value : KeptAside(package, kKey)) kept.emplace(value.begin(), value.end());
  for (const auto& value : damaged) expected.emplace(value.begin(), value.end());
  EXPECT_EQ(kept.size(), damaged.size());
  EXPECT_TRUE(kept == expected);
}

// Frames that pass the checksum but hold something our reader must not accept.
TEST_F(SavePackageTest, WellFramedButWrongValuesAreKeptAside) {
  testrec::CarSerializer cars;
  Writer oneCar;
  cars.Write(oneCar, MakeCars(1, 2, 1)[0]);
  const std::vector<uint8_t> body = oneCar.Bytes();

  // Overwrites the four version bytes at offset 4 of a finished frame. The checksum is not
  // computed again, yet the expected complaint is about the version.
  auto withVersion = [&](uint32_t version) {
    std::vector<uint8_t> value = FrameSaveBody(1, body);
    std::memcpy(value.data() + 4, &version, 4);  // little-endian host, as on every target
    return value;
  };
  Writer badText;
  badText.I32(1);
  badText.Text("\xff\xfe");
  // Writes the fields of a record only up to the first nested count, then claims 0x7fffffff
  // entries with no data behind them. The reader has to refuse the count rather than try to make
  // room for it.
  Writer hugeNested;
  hugeNested.I32(1);
  hugeNested.Text("Body.png");
  hugeNested.I32(0);
  hugeNested.I32(0);
  hugeNested.I32(-1);
  hugeNested.U32(0x7fffffff);  // rockets: two billion decorations
  // One spare byte after a complete record: the record itself reads well, so only a check for
  // leftover data can notice it.
  std::vector<uint8_t> trailing = body;
  trailing.push_back(0);

  // `why` is a fragment the warning must contain, so a case cannot pass by failing for another
  // reason. Records are numbered from 0: a frame that claims two records over a body holding one
  // reads record 0 and fails at "record 1".
  struct Case {
    const char* name;
    std::vector<uint8_t> value;
    const char* why;
  } cases[] = {
      {"newer format version", withVersion(2), "version"},
      {"version zero", withVersion(0), "version"},
      {"more records than the body holds", FrameSaveBody(2, body), "record 1"},
      {"absurd count", FrameSaveBody(0xffffffffu, body), "absurd"},
      {"text that is not UTF-8", FrameSaveBody(1, badText.Bytes()), "record 0"},
      {"absurd nested list", FrameSaveBody(1, hugeNested.Bytes()), "record 0"},
      {"data after the last record", FrameSaveBody(1, trailing), "unread data"},
      {"not ours", std::vector<uint8_t>(64, 'x'), "not a saved list"},
  };
  SavePackage package(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(package.SaveValue(kKey, c.value));
    log.Clear();
    EXPECT_FALSE(package.LoadList(kKey, serializer));
    EXPECT_TRUE(log.Reported(c.why)) << log.All();
    EXPECT_TRUE(log.Reported("kept as 'CarDatas.damaged-")) << log.All();
    EXPECT_FALSE(package.HasKey(kKey));
  }
  // Every case used the same key, so a full count shows that each rejected value got a name of its
  // own and none replaced an earlier one.
  EXPECT_EQ(KeptAside(package, kKey).size(), std::size(cases));
  // After all that the store still works.
  ASSERT_TRUE(package.SaveList(kKey, MakeCars(3, 3, 9), serializer));
  EXPECT_EQ(package.LoadList(kKey, serializer), MakeCars(3, 3, 9));
}

}  // namespace
}  // namespace engine
