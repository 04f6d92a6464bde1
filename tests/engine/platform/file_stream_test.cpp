// The file layer that content and packages are read through (SDL's file streams).
#include "engine/platform/file_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

using FileStream::ReadStatus;

// Checks whole-file reads and existence checks against real files in a temporary directory. Write
// puts the given bytes on disk and returns the path, so a case can create its file in the same
// line that describes it. Every read reports a status, and in the cases here bytes come back only
// with Ok and an error text only without it.
class FileStreamTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = dir / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone reads it. Binary mode keeps the length equal to bytes.size().
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  testrec::TempDir dir;
};

TEST_F(FileStreamTest, ReadsWholeFilesUnderTheLimitAndTellsTheFailuresApart) {
  // Longer than one read piece and not a multiple of it, with a pattern that shows a piece
  // lost or repeated.
  std::string longText;
  // At least 716,800 bytes, which stays below the 1 << 20 (1,048,576) limit used for it.
  for (int i = 0; longText.size() < 700 * 1024; ++i) longText += std::to_string(i) + ",";
  std::filesystem::create_directories(dir / "folder");
  // Braced initialisers run in order, and the second long.txt case counts on it: it reads the file
  // that the case before it wrote.
  struct Case {
    const char* name;
    std::string path;
    uint64_t maxBytes;
    ReadStatus status;
    std::string bytes;
    // The file's length is reported even when it is over the limit, such as 6 against a limit of
    // 5, and -1 stands for a missing file.
    std::optional<int64_t> size;  // unchecked where the system decides
  } cases[] = {
      {"small", Write("small.txt", "hello"), 100, ReadStatus::Ok, "hello", 5},
      {"exactly at the limit", Write("at.txt", "12345"), 5, ReadStatus::Ok, "12345", 5},
      {"one byte over", Write("over.txt", "123456"), 5, ReadStatus::TooLarge, "", 6},
      {"empty", Write("empty.txt", ""), 5, ReadStatus::Ok, "", 0},
      {"empty under a limit of nothing", Write("nothing.txt", ""), 0, ReadStatus::Ok, "", 0},
      {"several pieces", Write("long.txt", longText), 1 << 20, ReadStatus::Ok, longText,
       static_cast<int64_t>(longText.size())},
      {"several pieces, one byte over", (dir / "long.txt").string(), longText.size() - 1, ReadStatus::TooLarge, "",
       static_cast<int64_t>(longText.size())},
      {"missing", (dir / "nothing-here.txt").string(), 100, ReadStatus::Missing, "", -1},
      {"no name at all", "", 100, ReadStatus::Missing, "", -1},
      // A folder opens as a stream here, claims some size and fails on the first read.
      {"a folder", (dir / "folder").string(), 1 << 20, ReadStatus::Failed, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileStream::ReadResult r = FileStream::ReadAll(c.path, c.maxBytes);
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_EQ(r.ok(), c.status == ReadStatus::Ok);
    // A file over the limit gives no bytes at all, not a shortened copy.
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.bytes);
    if (c.size) {
      EXPECT_EQ(r.size, *c.size);
    }
    EXPECT_EQ(r.error.empty(), r.ok()) << r.error;
  }
}

TEST_F(FileStreamTest, ARaisedCancelFlagStopsTheRead) {
  const std::string path = Write("pack.bin", std::string(600 * 1024, 'p'));
  // Raised before the read begins. The file is 614,400 bytes, below the limit, so only the flag
  // can stop it.
  std::atomic<bool> cancel{true};
  FileStream::ReadResult r = FileStream::ReadAll(path, 1 << 20, &cancel);
  EXPECT_EQ(r.status, ReadStatus::Cancelled);
  EXPECT_TRUE(r.bytes.empty());
  // The caller lowers the flag, and the same file then reads in full.
  cancel = false;
  EXPECT_EQ(FileStream::ReadAll(path, 1 << 20, &cancel).bytes.size(), 600u * 1024);
}

TEST_F(FileStreamTest, ExistsOnlyForReadableFiles) {
  std::filesystem::create_directories(dir / "folder");
  EXPECT_TRUE(FileStream::Exists(Write("a.txt", "a")));
  EXPECT_TRUE(FileStream::Exists(Write("empty.txt", "")));
  EXPECT_FALSE(FileStream::Exists((dir / "missing.txt").string()));
  // A folder is turned down here although it can open as a stream, while an empty file counts as
  // existing.
  EXPECT_FALSE(FileStream::Exists((dir / "folder").string()));
  EXPECT_FALSE(FileStream::Exists(""));
}

}  // namespace
}  // namespace engine
