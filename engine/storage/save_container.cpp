/*
 * Builds and checks the fixed-size header that stands before the encoded records of a saved list.
 * FrameSaveBody writes five 32-bit fields and then the body; OpenSaveFrame reads them back in the
 * same order and stops at the first check that fails. Both use the same Crc32, so the two
 * functions must change together.
 */
#include "engine/storage/save_container.h"

#include <zlib.h>

#include <algorithm>

namespace engine {
namespace {

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes uInt lengths; feed large bodies in pieces.
  size_t pos = 0;
  while (pos < bytes.size()) {
    // The cap of 1 << 30 fits a 32-bit uInt, so the cast loses nothing: 2.5 GiB goes through as 1,
    // 1 and 0.5 GiB.
    uInt n = static_cast<uInt>(std::min<size_t>(bytes.size() - pos, 1u << 30));
    crc = crc32(crc, bytes.data() + pos, n);
    pos += n;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace

std::vector<uint8_t> FrameSaveBody(uint32_t count, std::span<const uint8_t> body) {
  Writer writer;
  writer.U32(kSaveMagic);
  writer.U32(kSaveFormatVersion);
  writer.U32(count);
  writer.U32(static_cast<uint32_t>(body.size()));
  writer.U32(Crc32(body));
  std::vector<uint8_t> value = writer.Take();
  value.insert(value.end(), body.begin(), body.end());
  return value;
}

std::optional<SaveFrame> OpenSaveFrame(std::span<const uint8_t> value, std::string& why) {
  if (value.size() < kSaveHeaderBytes) {
    why = "truncated header";
    return std::nullopt;
  }
  Reader header(value.first(kSaveHeaderBytes));
  const uint32_t magic = header.U32();
  const uint32_t version = header.U32();
  const uint32_t count = header.U32();
  const uint32_t length = header.U32();
  const uint32_t crc = header.U32();
  if (magic != kSaveMagic) {
    why = "not a saved list";
    return std::nullopt;
  }
  if (version != kSaveFormatVersion) {
    why = "format version " + std::to_string(version);
    return std::nullopt;
  }
  // An exact match, so extra bytes at the end fail too: a 50-byte value must state a length of 30.
  if (length != value.size() - kSaveHeaderBytes) {
    why = "truncated body";
    return std::nullopt;
  }
  // Every record takes at least one byte, and the list is far from this long.
  if (count > kMaxSavedRecords || count > length) {
    why = "absurd record count " + std::to_string(count);
    return std::nullopt;
  }
  std::span<const uint8_t> body = value.subspan(kSaveHeaderBytes);
  if (Crc32(body) != crc) {
    why = "checksum mismatch";
    return std::nullopt;
  }
  // The body still points into the caller's bytes, which must outlive the frame.
  return SaveFrame{count, body};
}

}  // namespace engine
