// Whole-file reads through SDL's file streams, the one way content and packages are read.
// On Android a relative path opens a file inside the application package's assets (content
// and the streaming-assets folder live there), an absolute one a file of the device; on the
// desktop and iOS both are disk paths. Safe on any thread (a worker that reads should be one
// of BackgroundWork's, which SDL knows): nothing here logs or touches the engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::FileStream {

enum class ReadStatus {
  Ok,
  Missing,    // no such file (or it cannot be opened)
  TooLarge,   // longer than the limit; nothing was kept
  Failed,     // opened but not readable as a file (a folder, an I/O error)
  Cancelled,  // the caller's flag was set while reading
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::vector<uint8_t> bytes;  // the whole file when Ok
  int64_t size = -1;           // bytes in the file when known (also when TooLarge); -1 unknown
  std::string error;           // why, when not Ok
  bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the file at `path` if it holds at most `maxBytes`. A file whose size is known is
// refused before any of it is read; one that grows while it is read stops at the limit.
// `cancel`, when given, is checked between pieces, so a long read on a worker can be dropped.
ReadResult ReadAll(const std::string& path, uint64_t maxBytes, const std::atomic<bool>* cancel = nullptr);

// Whether `path` opens as a readable file (a folder does not count).
bool Exists(const std::string& path);

}  // namespace engine::FileStream
