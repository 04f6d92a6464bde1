/*
 * Checks that WriteFileAtomic leaves a file with either its complete old content or its complete
 * new content, and that failures reach the log. The tests write into a temporary folder, read back
 * through ReadWholeFile and compare bytes, while the captured log separates reported failures from
 * quiet ones. Failures are provoked by a fault hook that is passed a step and returns true to make
 * that step fail. The hook is state outside the fixture, so it has to be cleared between tests.
 */
#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class AtomicFileTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has left the test early; a hook still set would make writes in later
  // tests fail.
  ~AtomicFileTest() override { SetAtomicFaultHook(nullptr); }
  testrec::TempDir dir;
  testrec::LogCapture log;
};

TEST_F(AtomicFileTest, WritesAndReplaces) {
  const auto path = dir / "a.bin";
  ASSERT_TRUE(WriteFileAtomic(path, Bytes("first")));
  ASSERT_TRUE(WriteFileAtomic(path, Bytes("second, longer")));
  EXPECT_EQ(ReadWholeFile(path, 100), Bytes("second, longer"));
  // Empty data is valid content: the file is kept with zero bytes, and reading it gives a present
  // but empty vector, not an absent one.
  ASSERT_TRUE(WriteFileAtomic(path, {}));
  EXPECT_EQ(ReadWholeFile(path, 100), std::vector<uint8_t>());
  EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(path)));
  EXPECT_FALSE(log.Reported());
}

// Every step failing (disk full, I/O error): the old file stays whole, nothing is left
// behind, and the caller hears about it.
TEST_F(AtomicFileTest, FailureAtEveryStepKeepsTheOldFile) {
  const auto path = dir / "a.bin";
  const std::vector<uint8_t> oldBytes = Bytes("the old content");
  const std::vector<uint8_t> newBytes(100000, 0x5a);
  for (int failing = 0; failing < kAtomicStepCount; ++failing) {
    const auto step = static_cast<AtomicStep>(failing);
    SCOPED_TRACE("step " + std::to_string(failing));
    // The hook of the previous round would make this preparing save fail. The log is cleared after
    // it, so the report expected below can come from the failing save alone.
    SetAtomicFaultHook(nullptr);
    ASSERT_TRUE(WriteFileAtomic(path, oldBytes));
    log.Clear();
    SetAtomicFaultHook([step](AtomicStep s) { return s == step; });
    EXPECT_FALSE(WriteFileAtomic(path, newBytes));
    EXPECT_TRUE(log.Reported("Could not save"));
    EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(path)));
    // Only a failed folder flush comes after the rename: the new file is then complete.
    const auto now = ReadWholeFile(path, 1 << 20);
    ASSERT_TRUE(now);
    EXPECT_EQ(*now, step == AtomicStep::SyncFolder ? newBytes : oldBytes);
  }
}

TEST_F(AtomicFileTest, FailureWithoutAnOldFileLeavesNoFile) {
  const auto path = dir / "new.bin";
  SetAtomicFaultHook([](AtomicStep s) { return s == AtomicStep::Write; });
  EXPECT_FALSE(WriteFileAtomic(path, Bytes("data")));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(dir.Find("").empty());
}

TEST_F(AtomicFileTest, MissingFolderIsReported) {
  EXPECT_FALSE(WriteFileAtomic(dir / "no/such/folder.bin", Bytes("x")));
  EXPECT_TRUE(log.Reported("Could not save"));
}

TEST_F(AtomicFileTest, ReadHonoursTheSizeLimit) {
  const auto path = dir / "big.bin";
  ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(70000, 1)));
  // The limit is inclusive: 70000 bytes pass a limit of 70000 and are refused whole, not cut
  // short, at 69999.
  EXPECT_TRUE(ReadWholeFile(path, 70000));
  log.Clear();
  EXPECT_FALSE(ReadWholeFile(path, 69999));
  EXPECT_TRUE(log.Reported("longer than"));
}

TEST_F(AtomicFileTest, MissingFileReadsAbsent) {
  EXPECT_FALSE(ReadWholeFile(dir / "none", 10, /*logMissing=*/false));
  EXPECT_FALSE(log.Reported());
  EXPECT_FALSE(ReadWholeFile(dir / "none", 10));
  EXPECT_TRUE(log.Reported("Could not read"));
}

}  // namespace
}  // namespace engine
