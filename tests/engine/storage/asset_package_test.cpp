/*
 * Builds small zip archives in memory and checks how they are opened, listed, read, closed and
 * cached, including the input that must be refused. The package tests go from Zip to OpenBytes to
 * Read or ReadAsync, and compare the bytes that come out with those put in. The cache tests store
 * such archives under a name and version, find them again as files and open those with OpenFile.
 * The last tests run the packing tool as a separate process and look at the file it leaves.
 * Refusals are mostly checked twice: by the empty result and by the captured log text.
 */
#include "engine/storage/asset_package.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/storage/package_cache.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"
#include "engine/storage/zip_writer.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A failed write is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller then gets an empty vector instead of an exception from the optional.
std::vector<uint8_t> Zip(const std::vector<engine::ZipEntry>& entries) {
  std::optional<std::vector<uint8_t>> zip = engine::WriteZip(entries);
  EXPECT_TRUE(zip);
  return zip.value_or(std::vector<uint8_t>{});
}

// The marker goes into two entries, so a test can tell from the content which package or version
// it has read. Entries are compared as plain bytes, so the Car0 text, {"car":0,v1} by default,
// need not parse as JSON.
std::vector<uint8_t> SamplePackage(const std::string& marker = "v1") {
  return Zip({{"Prefabs/Car0.json", Bytes("{\"car\":0," + marker + "}")},
              {"Prefabs/Wheel.json", Bytes(std::string(50000, 'w'))},  // compresses
              {"readme.txt", Bytes(marker)}});
}

// Polls up to 2000 times with a sleep of 1 ms, so a read that never finishes fails the test after
// two seconds or a little more instead of hanging it.
std::optional<std::vector<uint8_t>> Await(PackageRead& read) {
  for (int i = 0; i < 2000 && !read.Done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(read.Done());
  return read.Take();
}

class AssetPackageTest : public ::testing::Test {
 protected:
  testrec::TempDir dir;
  testrec::LogCapture log;
};

TEST_F(AssetPackageTest, ListsAndReadsFromBytes) {
  auto package = AssetPackage::OpenBytes("cars", SamplePackage());
  ASSERT_TRUE(package);
  EXPECT_EQ(package->Name(), "cars");
  EXPECT_EQ(package->List(),
            (std::vector<std::string>{"Prefabs/Car0.json", "Prefabs/Wheel.json", "readme.txt"}));
  EXPECT_TRUE(package->Contains("Prefabs/Car0.json"));
  // A folder is no entry, although two entry names begin with it.
  EXPECT_FALSE(package->Contains("Prefabs"));
  EXPECT_EQ(package->Read("Prefabs/Wheel.json"), Bytes(std::string(50000, 'w')));
  EXPECT_EQ(package->Read("readme.txt"), Bytes("v1"));
  EXPECT_FALSE(log.Reported()) << log.All();
}

TEST_F(AssetPackageTest, MissingEntryIsReportedAndAbsent) {
  auto package = AssetPackage::OpenBytes("cars", SamplePackage());
  ASSERT_TRUE(package);
  EXPECT_FALSE(package->Read("Prefabs/Nope.json"));
  EXPECT_TRUE(log.Reported("no entry"));
}

// One byte past kMaxEntryBytes is the smallest entry that must be refused.
TEST_F(AssetPackageTest, AnEntryLargerThanAContentFileIsRefusedUnread) {
  // Zeros compress to a small download that unpacks past the limit.
  auto package = AssetPackage::OpenBytes(
      "huge", Zip({{"scenes/huge.json", std::vector<uint8_t>(AssetPackage::kMaxEntryBytes + 1, '0')},
                   {"scenes/small.json", Bytes("{}")}}));
  ASSERT_TRUE(package);
  EXPECT_FALSE(package->Read("scenes/huge.json"));
  EXPECT_TRUE(log.Reported("entry 'scenes/huge.json' has a bad length")) << log.All();
  EXPECT_EQ(package->Read("scenes/small.json"), Bytes("{}")) << "the rest of the package stays usable";
}

TEST_F(AssetPackageTest, TwoPackagesStaySeparate) {
  auto a = AssetPackage::OpenBytes("a", SamplePackage("A"));
  auto b = AssetPackage::OpenBytes("b", SamplePackage("B"));
  ASSERT_TRUE(a && b);
  // Both packages hold an entry of the same name, so a shared lookup would give one package the
  // other's text. Destroying the first must not take the second's entries with it.
  EXPECT_EQ(a->Read("readme.txt"), Bytes("A"));
  EXPECT_EQ(b->Read("readme.txt"), Bytes("B"));
  a.reset();
  EXPECT_EQ(b->Read("readme.txt"), Bytes("B"));
}

TEST_F(AssetPackageTest, ReadInBackgroundWithAndWithoutClosing) {
  auto package = AssetPackage::OpenBytes("cars", SamplePackage());
  ASSERT_TRUE(package);
  std::unique_ptr<PackageRead> kept = package->ReadAsync("Prefabs/Wheel.json");
  EXPECT_EQ(Await(*kept), Bytes(std::string(50000, 'w')));
  EXPECT_TRUE(package->IsOpen());

  // Closed while the read may still be running: the read completes all the same.
  std::unique_ptr<PackageRead> closing = package->ReadAsync("Prefabs/Car0.json");
  std::vector<uint8_t> readBefore = package->Read("readme.txt").value();
  package->Close();
  EXPECT_EQ(Await(*closing), Bytes("{\"car\":0,v1}"));
  EXPECT_EQ(readBefore, Bytes("v1"));  // what was read stays usable

  // After closing nothing more can be read.
  log.Clear();
  EXPECT_FALSE(package->IsOpen());
  EXPECT_FALSE(package->Read("readme.txt"));
  EXPECT_TRUE(log.Reported("closed"));
  // ReadAsync on a closed package still returns an object to wait on, and its result is empty. The
  // caller needs no separate path for this case.
  std::unique_ptr<PackageRead> late = package->ReadAsync("readme.txt");
  EXPECT_FALSE(Await(*late));
}

TEST_F(AssetPackageTest, RefusesDataThatIsNoPackage) {
  EXPECT_FALSE(AssetPackage::OpenBytes("junk", Bytes(std::string(1000, 'j'))));
  EXPECT_TRUE(log.Reported("could not be opened"));
  std::vector<uint8_t> cut = SamplePackage();
  // A zip keeps its directory of entries at the end, so the first half has a proper beginning but
  // no directory.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(AssetPackage::OpenBytes("cut", cut));
}

TEST_F(AssetPackageTest, RefusesPackagesWithEscapingEntries) {
  const char* unsafe[] = {"../evil.txt", "a/../../evil.txt", "/abs/evil.txt", "a\\..\\evil.txt",
                          "./dot.txt"};
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    log.Clear();
    auto package = AssetPackage::OpenBytes("bad", Zip({{"ok.txt", Bytes("ok")}, {name, Bytes("x")}}));
    // Either PhysicsFS already refuses the archive, or we do after looking at its entries;
    // in no case does an entry outside the package become readable.
    if (package) {
      for (const std::string& entry : package->List()) EXPECT_TRUE(IsSafeEntryPath(entry)) << entry;
    } else {
      // "bad" is the name given to the package, so the report has to say which package was
      // refused.
      EXPECT_TRUE(log.Reported("bad")) << log.All();
    }
  }
}

TEST_F(AssetPackageTest, RefusesUnsafeReadPaths) {
  auto package = AssetPackage::OpenBytes("cars", SamplePackage());
  ASSERT_TRUE(package);
  // Some of these would name an existing entry once tidied up, such as Prefabs/../readme.txt. The
  // expected message differs from the "no entry" of a missing file: the path is turned down for
  // its form.
  for (const char* path : {"../readme.txt", "/readme.txt", "Prefabs/../readme.txt", "", "a//b",
                           "Prefabs\\Car0.json"}) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_FALSE(package->Read(path));
    EXPECT_TRUE(log.Reported("refused entry path"));
  }
}

// Two dots count only as a whole segment: "..a" and "a.." pass, while "a/../b" does not. Empty
// segments are refused too, which covers a leading, trailing or doubled slash.
TEST(EntryPaths, Table) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"a.txt", true},   {"a/b/c.png", true}, {"..a", true},      {"a..", true},
               {"", false},       {"/a", false},       {"a/", false},      {"a//b", false},
               {"..", false},     {"a/../b", false},   {"./a", false},     {"a\\b", false},
               {"C:/a", false},   {"a\nb", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSafeEntryPath(c.path), c.safe) << c.path;
}

class PackageCacheTest : public ::testing::Test {
 protected:
  testrec::TempDir dir;
  testrec::LogCapture log;
  // Initialised from dir, so it must stay declared after it. Members are destroyed in reverse
  // order, so the cache also goes before its folder.
  PackageCache cache{dir / "cache"};
};

TEST_F(PackageCacheTest, NewerVersionReplacesTheCachedFile) {
  EXPECT_FALSE(cache.Find("cars", 0));
  ASSERT_TRUE(cache.Store("cars", 1, SamplePackage("v1")));
  ASSERT_TRUE(cache.Store("carsx", 1, SamplePackage("other")));  // a name sharing a prefix
  auto v1 = cache.Find("cars", 1);
  ASSERT_TRUE(v1);
  EXPECT_EQ(AssetPackage::OpenFile("cars", *v1)->Read("readme.txt"), Bytes("v1"));

  ASSERT_TRUE(cache.Store("cars", 2, SamplePackage("v2")));
  EXPECT_FALSE(cache.Find("cars", 1));
  auto v2 = cache.Find("cars", 2);
  ASSERT_TRUE(v2);
  EXPECT_EQ(AssetPackage::OpenFile("cars", *v2)->Read("readme.txt"), Bytes("v2"));
  EXPECT_TRUE(cache.Find("carsx", 1));
  // The file name is the name, "@", the version and the suffix. Replacing version 1 of "cars" must
  // therefore match the whole name, or "carsx" would go as well.
  EXPECT_EQ(v2->filename().string(), "cars@2" + std::string(kPackageSuffix));
}

TEST_F(PackageCacheTest, ClearEmptiesTheCache) {
  ASSERT_TRUE(cache.Store("a", 0, SamplePackage()));
  ASSERT_TRUE(cache.Store("b", 0, SamplePackage()));
  cache.Clear();
  EXPECT_FALSE(cache.Find("a", 0));
  EXPECT_FALSE(cache.Find("b", 0));
  // The folder itself must remain, because is_empty throws on a path that does not exist.
  EXPECT_TRUE(std::filesystem::is_empty(cache.Folder()));
}

TEST_F(PackageCacheTest, PackageOpenFromTheCacheSurvivesClearing) {
  ASSERT_TRUE(cache.Store("a", 0, SamplePackage()));
  auto package = AssetPackage::OpenFile("a", *cache.Find("a", 0));
  ASSERT_TRUE(package);
  cache.Clear();
  EXPECT_EQ(package->Read("readme.txt"), Bytes("v1"));  // POSIX keeps the open file
}

// A download lands in an arrival file first: Clear leaves it alone (a scene change while it
// comes in), and adopting it makes it the cached version and drops the older ones.
TEST_F(PackageCacheTest, AnArrivalIsNoCachedVersionUntilItIsAdopted) {
  const auto first = cache.ArrivalFile();
  const auto second = cache.ArrivalFile();
  EXPECT_NE(first, second) << "two downloads at once never share a file";
  EXPECT_EQ(first.parent_path(), cache.Folder());
  ASSERT_TRUE(cache.Store("cars", 1, SamplePackage("v1")));
  testrec::WriteBytes(first, SamplePackage("v2"));
  cache.Clear();
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_FALSE(cache.Find("cars", 1));

  // Clear removed version 1, so it is stored again to give the adoption an older version to drop.
  ASSERT_TRUE(cache.Store("cars", 1, SamplePackage("v1")));
  // A refused adoption must leave the arrival file where it is: the next line adopts the same
  // file.
  EXPECT_FALSE(PackageCache::Adopt(cache.Folder(), first, "../cars", 2)) << "only plain names";
  ASSERT_TRUE(PackageCache::Adopt(cache.Folder(), first, "cars", 2));
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(cache.Find("cars", 1));
  auto v2 = cache.Find("cars", 2);
  ASSERT_TRUE(v2);
  EXPECT_EQ(AssetPackage::OpenFile("cars", *v2)->Read("readme.txt"), Bytes("v2"));
  // ArrivalFile gave out this path but nothing was written to it. The failed adoption of version 3
  // must not cost the cache its version 2.
  EXPECT_FALSE(PackageCache::Adopt(cache.Folder(), second, "cars", 3)) << "nothing arrived there";
  EXPECT_TRUE(cache.Find("cars", 2));
}

TEST_F(PackageCacheTest, RefusesNamesThatAreNotPlain) {
  // "a@1" contains the character that separates name and version in the cached file names.
  for (const char* name : {"", "../x", "a/b", ".hidden", "a..b", "sp ace", "a@1"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(cache.Store(name, 0, SamplePackage()));
    EXPECT_FALSE(cache.Find(name, 0));
  }
  EXPECT_TRUE(std::filesystem::is_empty(cache.Folder()));
}

// The tool takes the content folder, the output folder and the package name. The single quotes
// keep a path with spaces in one piece when the shell splits the command.
TEST(PackageTool, PacksAFolderTheLoaderCanRead) {
  testrec::TempDir dir;
  std::filesystem::create_directories(dir / "content/Prefabs");
  testrec::WriteBytes(dir / "content/Prefabs/Car0.json", Bytes("{}"));
  testrec::WriteBytes(dir / "content/top.bin", std::vector<uint8_t>(3000, 9));
  const std::string command = std::string(TOYCAR_PACKAGE_TOOL) + " '" + (dir / "content").string() +
                              "' '" + (dir / "out").string() + "' scene1 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto file = dir / "out" / ("scene1" + std::string(kPackageSuffix));
  ASSERT_TRUE(std::filesystem::exists(file));
  auto package = AssetPackage::OpenBytes("scene1", testrec::ReadBytes(file));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->List(), (std::vector<std::string>{"Prefabs/Car0.json", "top.bin"}));
  EXPECT_EQ(package->Read("top.bin"), std::vector<uint8_t>(3000, 9));
}

TEST(PackageTool, RefusesSymbolicLinks) {
  testrec::TempDir dir;
  std::filesystem::create_directories(dir / "content");
  std::filesystem::create_symlink("/etc/hostname", dir / "content/link");
  const std::string command = std::string(TOYCAR_PACKAGE_TOOL) + " '" + (dir / "content").string() +
                              "' '" + (dir / "out").string() + "' bad 2> /dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  // Besides the failing exit status, no package file may be left under the requested name.
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / ("bad" + std::string(kPackageSuffix))));
}

}  // namespace
}  // namespace engine
