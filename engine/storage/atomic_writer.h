// A file written piece by piece that appears whole or not at all, as WriteFileAtomic writes
// one at once: the pieces go to a hidden temporary file beside the target, which Commit
// flushes to the device and renames over it. For bodies too large to hold in memory first
// (a downloaded package). Nothing here logs, so a worker thread may use it; errors come
// back as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class AtomicFileWriter final {
 public:
  explicit AtomicFileWriter(std::filesystem::path path);
  ~AtomicFileWriter();  // an uncommitted file is abandoned: the target stays as it was
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Opens the temporary file; false with error() set when it cannot.
  bool Open();
  bool Write(std::span<const uint8_t> bytes);
  // Flush, close, rename over the target, flush the folder. False (temporary file removed,
  // target untouched) when a step fails before the rename.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  uint64_t Written() const { return m_written; }
  const std::string& error() const { return m_error; }
  const std::filesystem::path& path() const { return m_path; }

 private:
  bool Fail(const std::string& step);

  std::filesystem::path m_path;
  std::filesystem::path m_temp;
  std::FILE* m_file = nullptr;
  uint64_t m_written = 0;
  std::string m_error;
};

}  // namespace engine
