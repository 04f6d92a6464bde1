/*
 * Builds the archive in one pass over the entries. Each entry is compressed, then appended to the
 * output as header, name and body, while a matching directory record gathers in a second buffer.
 * That buffer follows the last entry, and an end record after it tells a reader where the
 * directory starts. A failed size check or compression gives up the whole archive, not just the
 * entry.
 */
#include "engine/storage/zip_writer.h"

#include <zlib.h>

#include <limits>

namespace engine {
namespace {

// Low byte first, as zip requires: 0x0800 goes out as 00 08. Bits above the low 16 are dropped, so
// ranges are checked before the call.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

std::optional<std::vector<uint8_t>> Deflate(const std::vector<uint8_t>& data) {
  z_stream zs{};
  // Raw deflate (negative window bits): zip stores no zlib header.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())));
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  // The buffer has deflateBound's worst-case size, so a single Z_FINISH call must reach
  // Z_STREAM_END; any other result counts as failure.
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

// Fixed time stamp (1980-01-01 00:00) so the same folder always makes the same package.
constexpr uint32_t kDosTime = 0;
// Years since 1980, month and day in 7, 4 and 5 bits: 0, 1 and 1 give 33.
constexpr uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;

}  // namespace

std::optional<std::vector<uint8_t>> WriteZip(const std::vector<ZipEntry>& entries) {
  constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
  if (entries.size() > 0xffff) return std::nullopt;
  std::vector<uint8_t> out;
  std::vector<uint8_t> central;
  for (const ZipEntry& entry : entries) {
    // A size of exactly 0xffffffff is refused too, because zip64 uses that value as its marker.
    if (entry.data.size() >= kLimit || entry.name.size() > 0xffff) return std::nullopt;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), entry.data.data(), static_cast<uInt>(entry.data.size())));
    std::optional<std::vector<uint8_t>> packed = Deflate(entry.data);
    if (!packed) return std::nullopt;
    // Keep whichever is smaller: already-compressed files (PNG, OGG) are stored.
    const bool store = packed->size() >= entry.data.size();
    const std::vector<uint8_t>& body = store ? entry.data : *packed;
    // Equal sizes are stored. So is an empty entry, since even its deflate stream takes some
    // bytes.
    const uint32_t method = store ? 0 : 8;
    // Taken before the header is appended, so the directory record below points at the header's
    // first byte.
    const size_t offset = out.size();
    if (offset >= kLimit) return std::nullopt;

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0x0800);  // names are UTF-8
    Put16(out, method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(body.size()));
    Put32(out, static_cast<uint32_t>(entry.data.size()));
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, 0);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), body.begin(), body.end());

    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0x0800);
    Put16(central, method);
    Put16(central, kDosTime);
    Put16(central, kDosDate);
    Put32(central, crc);
    Put32(central, static_cast<uint32_t>(body.size()));
    Put32(central, static_cast<uint32_t>(entry.data.size()));
    Put16(central, static_cast<uint32_t>(entry.name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, static_cast<uint32_t>(offset));
    central.insert(central.end(), entry.name.begin(), entry.name.end());
  }
  const size_t centralOffset = out.size();
  // Bounding the sum keeps both the directory's offset and its size within their 32-bit fields.
  if (centralOffset + central.size() >= kLimit) return std::nullopt;
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, static_cast<uint32_t>(centralOffset));
  Put16(out, 0);
  return out;
}

}  // namespace engine
