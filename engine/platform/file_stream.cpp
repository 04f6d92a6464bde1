#include "engine/platform/file_stream.h"

#include <SDL.h>

#include <algorithm>

namespace engine::FileStream {

namespace {

constexpr size_t kPiece = 256 * 1024;

struct Stream {
  SDL_RWops* rw = nullptr;
  explicit Stream(const std::string& path) : rw(path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb")) {}
  ~Stream() {
    if (rw) SDL_RWclose(rw);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

// SDL_RWread gives 0 both at the end of the file and on an error; only SDL's error text,
// which is kept per thread, tells them apart. The bytes read, or -1 with `why` set.
int64_t ReadPiece(SDL_RWops* rw, uint8_t* into, size_t bytes, std::string& why) {
  SDL_ClearError();
  const size_t got = SDL_RWread(rw, into, 1, bytes);
  if (got == 0) {
    const char* error = SDL_GetError();
    if (error != nullptr && *error != '\0') {
      why = error;
      return -1;
    }
  }
  return static_cast<int64_t>(got);
}

ReadResult& Refuse(ReadResult& result, ReadStatus status, std::string error) {
  result.status = status;
  result.bytes = {};
  result.error = std::move(error);
  return result;
}

std::string Limit(uint64_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

ReadResult ReadAll(const std::string& path, uint64_t maxBytes, const std::atomic<bool>* cancel) {
  ReadResult result;
  Stream stream(path);
  if (!stream.rw) {
    const char* why = SDL_GetError();
    return Refuse(result, ReadStatus::Missing, why != nullptr && *why != '\0' ? why : "cannot open \"" + path + "\"");
  }
  const Sint64 claimed = SDL_RWsize(stream.rw);
  std::string why;
  // A folder opens as a stream on some systems and claims any size; its first read fails.
  uint8_t byte = 0;
  const int64_t first = ReadPiece(stream.rw, &byte, 1, why);
  if (first < 0) return Refuse(result, ReadStatus::Failed, "not a readable file: " + path + " (" + why + ")");
  if (claimed >= 0) result.size = claimed;
  if (claimed >= 0 && static_cast<uint64_t>(claimed) > maxBytes)
    return Refuse(result, ReadStatus::TooLarge, Limit(maxBytes));

  // A known size is read into place without growing the buffer; an unknown one (or a file
  // that grows meanwhile) grows piece by piece, and the limit holds on what arrives.
  std::vector<uint8_t>& bytes = result.bytes;
  if (first == 1) {
    bytes.reserve(claimed > 0 ? static_cast<size_t>(claimed) : kPiece);
    bytes.push_back(byte);
  }
  for (bool more = first == 1; more;) {
    if (cancel != nullptr && cancel->load()) return Refuse(result, ReadStatus::Cancelled, "cancelled");
    const size_t have = bytes.size();
    int64_t got = 0;
    if (claimed >= 0 && static_cast<uint64_t>(claimed) == have) {
      got = ReadPiece(stream.rw, &byte, 1, why);  // only the end of the file is left, unless it grew
      if (got == 1) bytes.push_back(byte);
    } else {
      const size_t want = claimed > static_cast<int64_t>(have) ? std::min(kPiece, static_cast<size_t>(claimed) - have)
                                                               : kPiece;
      bytes.resize(have + want);
      got = ReadPiece(stream.rw, bytes.data() + have, want, why);
      bytes.resize(have + static_cast<size_t>(std::max<int64_t>(got, 0)));
    }
    if (got < 0) return Refuse(result, ReadStatus::Failed, "could not read " + path + ": " + why);
    if (bytes.size() > maxBytes) {
      result.size = std::max<int64_t>(result.size, static_cast<int64_t>(bytes.size()));
      return Refuse(result, ReadStatus::TooLarge, Limit(maxBytes));
    }
    more = got > 0;
  }
  result.size = static_cast<int64_t>(bytes.size());
  result.status = ReadStatus::Ok;
  return result;
}

bool Exists(const std::string& path) {
  Stream stream(path);
  if (!stream.rw) return false;
  uint8_t byte = 0;
  std::string why;
  return ReadPiece(stream.rw, &byte, 1, why) >= 0;
}

}  // namespace engine::FileStream
