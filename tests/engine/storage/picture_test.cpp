/*
 * Exercises how SavePackage stores pictures as PNG files next to its database: saving, replacing,
 * loading and deleting by name, and refusing unsuitable names. Failed writes are provoked through
 * the same fault hook as in the atomic file tests, and damaged files by changing bytes on disk
 * behind the package's back. A load that finds damage moves the file aside and reports the picture
 * as absent. The log has to be cleared before a step whose report is checked, or an earlier
 * message could satisfy the check.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/image/png.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/save_package.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

Image Filled(int w, int h, uint8_t value) {
  // Four bytes per pixel, all of the same value. The cast makes the whole product size_t, so it is
  // not computed in int.
  return Image{w, h, std::vector<uint8_t>(size_t(w) * h * 4, value)};
}

class PictureTest : public ::testing::Test {
 protected:
  // Clears the hook even after a failed ASSERT, so that later tests can write.
  ~PictureTest() override { SetAtomicFaultHook(nullptr); }
  testrec::TempDir dir;
  testrec::LogCapture log;
  // Declared last so that it opens once the folder exists and the log is being captured, and
  // closes before either of them goes away.
  SavePackage package{dir.path()};
};

TEST_F(PictureTest, SaveLoadOverwriteDelete) {
  const std::string name = "Body20240101120000.png";
  ASSERT_TRUE(package.SavePicture(name, Filled(8, 4, 10)));
  EXPECT_TRUE(std::filesystem::exists(dir / name));
  // 16 x 2 has as many pixels as 8 x 4, so the byte count alone would not show a stale size; the
  // width check does.
  ASSERT_TRUE(package.SavePicture(name, Filled(16, 2, 20)));
  std::optional<Image> loaded = package.LoadPicture(name);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 16);
  EXPECT_EQ(loaded->rgba, Filled(16, 2, 20).rgba);
  EXPECT_TRUE(package.DeletePicture(name));
  EXPECT_FALSE(package.LoadPicture(name));
  // Deleting what is already gone is fine: nothing of that name remains.
  EXPECT_TRUE(package.DeletePicture(name));
  EXPECT_FALSE(log.Reported()) << log.All();
}

TEST_F(PictureTest, RefusesNamesThatAreNotPlainPngFileNames) {
  // The explicit length 9 keeps the zero byte inside the name; without it the string would end at
  // "nul". The last entry is 252 + 4 = 256 characters long, one more than the longest name
  // accepted below.
  const std::string refused[] = {"",
                                 "/tmp/abs.png",
                                 "../up.png",
                                 "..",
                                 "a/b.png",
                                 "a\\b.png",
                                 "C:evil.png",
                                 std::string("nul\0x.png", 9),
                                 "line\nbreak.png",
                                 ".hidden.png",
                                 ".png",
                                 "x..png",
                                 "saves.db",
                                 "saves.db-wal",
                                 "picture.txt",
                                 std::string(252, 'a') + ".png"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    // Cleared before the save and again before the load, so that both have to report the refusal
    // themselves.
    log.Clear();
    EXPECT_FALSE(SavePackage::IsPlainPictureName(name));
    EXPECT_FALSE(package.SavePicture(name, Filled(2, 2, 1)));
    EXPECT_TRUE(log.Reported("Refused picture name"));
    log.Clear();
    EXPECT_FALSE(package.LoadPicture(name));
    EXPECT_TRUE(log.Reported("Refused picture name"));
    EXPECT_FALSE(package.DeletePicture(name));
  }
  // Only the database lies in the folder; nothing was written anywhere else either.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "up.png"));
  // The prefix, not the exact name, is compared because SQLite may keep companion files such as
  // saves.db-wal beside an open database.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(entry.path().filename().string().starts_with("saves.db")) << entry.path();
  // 251 + 4 = 255 characters, the longest accepted name.
  EXPECT_TRUE(SavePackage::IsPlainPictureName(std::string(251, 'a') + ".png"));
}

// The write failing at each of its steps leaves the old picture (or, after the rename,
// the new one), never a broken or missing one.
TEST_F(PictureTest, InterruptedWriteAtEveryStepKeepsOldOrNewPicture) {
  const std::string name = "Body.png";
  for (int failing = 0; failing < kAtomicStepCount; ++failing) {
    SCOPED_TRACE("step " + std::to_string(failing));
    SetAtomicFaultHook(nullptr);
    ASSERT_TRUE(package.SavePicture(name, Filled(32, 32, 1)));
    const auto step = static_cast<AtomicStep>(failing);
    SetAtomicFaultHook([step](AtomicStep s) { return s == step; });
    log.Clear();
    EXPECT_FALSE(package.SavePicture(name, Filled(32, 32, 2)));
    EXPECT_TRUE(log.Reported("Could not save"));
    // The hook is removed before loading, so the check sees what the failed save left on disk and
    // no further fault.
    SetAtomicFaultHook(nullptr);
    std::optional<Image> now = package.LoadPicture(name);
    ASSERT_TRUE(now);
    // Flushing the folder comes after the rename, so at that step the new picture is already in
    // place although the save reports failure. At the other steps the old one remains.
    const uint8_t expected = step == AtomicStep::SyncFolder ? 2 : 1;
    EXPECT_EQ(now->rgba, Filled(32, 32, expected).rgba);
  }
}

TEST_F(PictureTest, DiskFullOnFirstSaveLeavesNothing) {
  SetAtomicFaultHook([](AtomicStep s) { return s == AtomicStep::Write; });
  EXPECT_FALSE(package.SavePicture("Body.png", Filled(4, 4, 3)));
  SetAtomicFaultHook(nullptr);
  EXPECT_FALSE(package.LoadPicture("Body.png"));
  // Looks for the temporary file, whose name starts with a dot and the picture's name; a leftover
  // would take up space on a disk that is already full.
  EXPECT_TRUE(dir.Find(".Body").empty());
}

TEST_F(PictureTest, DamagedPictureIsKeptAsideAndReadsAbsent) {
  const std::string name = "Body.png";
  ASSERT_TRUE(package.SavePicture(name, Filled(64, 64, 7)));
  std::vector<uint8_t> bytes = testrec::ReadBytes(dir / name);
  // Half of the file keeps a valid PNG signature at its start, so the damage is found while
  // decoding and not from the first bytes.
  bytes.resize(bytes.size() / 2);
  testrec::WriteBytes(dir / name, bytes);
  log.Clear();
  EXPECT_FALSE(package.LoadPicture(name));
  EXPECT_TRUE(log.Reported("is damaged"));
  std::vector<std::filesystem::path> aside = dir.Find("Body.png.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The damaged bytes are kept unchanged under the new name, and the original name becomes free
  // for a new save.
  EXPECT_EQ(testrec::ReadBytes(aside[0]), bytes);
  EXPECT_FALSE(std::filesystem::exists(dir / name));
}

TEST_F(PictureTest, StaleTemporaryFilesAreRemovedAtStart) {
  // Planted after the fixture's package has opened, so it takes the construction of a second one
  // to remove it. This is what a save killed before its rename would leave behind.
  testrec::WriteBytes(AtomicTempPath(dir / "Body.png"), {1, 2, 3});
  SavePackage again(dir.path());
  EXPECT_TRUE(dir.Find(".Body").empty());
}

}  // namespace
}  // namespace engine
