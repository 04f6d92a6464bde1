// Whole-file reads through SDL's file streams. On Android a relative path opens a file
// inside the application package's assets (content and the streaming-assets folder live
// there), an absolute one a file of the device; on the desktop and iOS both are disk paths.
// Safe to call from any thread: nothing here logs or touches the engine.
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
  int64_t size = -1;           // the file's size when known (also when TooLarge)
  std::string error;           // why, when not Ok
  bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the file at `path` if it holds at most `maxBytes`. `cancel`, when given, is
// checked between pieces, so a long read on a worker can be abandoned.
ReadResult ReadAll(const std::string& path, uint64_t maxBytes, const std::atomic<bool>* cancel = nullptr);

// Whether `path` opens as a readable file (a folder does not count).
bool Exists(const std::string& path);

}  // namespace engine::FileStream
