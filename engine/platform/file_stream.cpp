#include "engine/platform/file_stream.h"

#include <SDL.h>

#include <algorithm>

namespace engine::FileStream {

namespace {

constexpr size_t kPiece = 256 * 1024;

struct Stream {
  SDL_RWops* rw = nullptr;
  explicit Stream(const std::string& path) : rw(SDL_RWFromFile(path.c_str(), "rb")) {}
  ~Stream() {
    if (rw) SDL_RWclose(rw);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

// A folder opens on some systems and claims a size, but yields no byte.
bool ReadsAByte(SDL_RWops* rw) {
  uint8_t byte = 0;
  const bool read = SDL_RWread(rw, &byte, 1, 1) == 1;
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return read;
}

std::string Limit(uint64_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

ReadResult ReadAll(const std::string& path, uint64_t maxBytes, const std::atomic<bool>* cancel) {
  ReadResult result;
  Stream stream(path);
  if (!stream.rw) {
    result.status = ReadStatus::Missing;
    result.error = SDL_GetError();
    if (result.error.empty()) result.error = "cannot open " + path;
    return result;
  }
  result.size = SDL_RWsize(stream.rw);
  if (result.size > 0 && !ReadsAByte(stream.rw)) {
    result.status = ReadStatus::Failed;
    result.error = "not a readable file: " + path;
    return result;
  }
  if (result.size >= 0 && static_cast<uint64_t>(result.size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = Limit(maxBytes);
    return result;
  }
  // The size may be unknown (-1) or change while reading: the limit holds on what arrives.
  if (result.size > 0) result.bytes.reserve(static_cast<size_t>(result.size));
  for (;;) {
    if (cancel && cancel->load()) {
      result.bytes = {};
      result.status = ReadStatus::Cancelled;
      result.error = "cancelled";
      return result;
    }
    const size_t have = result.bytes.size();
    result.bytes.resize(have + kPiece);
    const size_t got = SDL_RWread(stream.rw, result.bytes.data() + have, 1, kPiece);
    result.bytes.resize(have + got);
    if (result.bytes.size() > maxBytes) {
      result.size = std::max<int64_t>(result.size, static_cast<int64_t>(result.bytes.size()));
      result.bytes = {};
      result.status = ReadStatus::TooLarge;
      result.error = Limit(maxBytes);
      return result;
    }
    if (got == 0) break;
  }
  result.size = static_cast<int64_t>(result.bytes.size());
  result.status = ReadStatus::Ok;
  return result;
}

bool Exists(const std::string& path) {
  Stream stream(path);
  if (!stream.rw) return false;
  const Sint64 size = SDL_RWsize(stream.rw);
  return size == 0 || ReadsAByte(stream.rw);
}

}  // namespace engine::FileStream
