/*
 * Turns numbers, flags and text into a flat byte sequence and back. Writer appends fields with no
 * tags or padding, so they must be read back with the same types in the same order. Fixed-width
 * reads go through Take, while Text and Count read a U32 first and test it against what remains.
 * All of them share m_ok, which nothing here sets back to true.
 */
#include "engine/storage/byte_io.h"

#include <bit>
#include <cstring>

namespace engine {

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void Writer::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Writer::I32(int32_t value) { U32(static_cast<uint32_t>(value)); }

void Writer::I64(int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Writer::F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

void Writer::Bool(bool value) { m_bytes.push_back(value ? 1 : 0); }

void Writer::Text(std::string_view text) {
  U32(static_cast<uint32_t>(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

bool Reader::Take(void* out, size_t n) {
  // m_pos never passes the end, so the subtraction cannot wrap, whereas m_pos + n could for a huge
  // n.
  if (!m_ok || m_data.size() - m_pos < n) {
    m_ok = false;
    std::memset(out, 0, n);
    return false;
  }
  std::memcpy(out, m_data.data() + m_pos, n);
  m_pos += n;
  return true;
}

uint32_t Reader::U32() {
  uint8_t b[4];
  if (!Take(b, 4)) return 0;
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

int32_t Reader::I32() { return static_cast<int32_t>(U32()); }

int64_t Reader::I64() {
  uint8_t b[8];
  if (!Take(b, 8)) return 0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
  return static_cast<int64_t>(bits);
}

float Reader::F32() { return std::bit_cast<float>(U32()); }

bool Reader::Bool() {
  uint8_t b = 0;
  if (!Take(&b, 1)) return false;
  if (b > 1) {
    m_ok = false;
    return false;
  }
  return b == 1;
}

std::string Reader::Text(size_t maxBytes) {
  uint32_t length = U32();
  if (!m_ok) return {};
  // Both limits are tested before the string is built, so a corrupt length cannot cause a huge
  // allocation.
  if (length > maxBytes || length > Remaining()) {
    m_ok = false;
    return {};
  }
  std::string text(reinterpret_cast<const char*>(m_data.data() + m_pos), length);
  m_pos += length;
  if (!IsValidUtf8(text)) {
    m_ok = false;
    return {};
  }
  return text;
}

size_t Reader::Count(size_t maxCount, size_t minElementBytes) {
  uint32_t count = U32();
  if (!m_ok) return 0;
  // The product is taken in 64 bits: 0x40000000 elements of 4 bytes would come to 0 in 32 bits and
  // pass the test.
  if (count > maxCount ||
      (minElementBytes > 0 && static_cast<uint64_t>(count) * minElementBytes > Remaining())) {
    m_ok = false;
    return 0;
  }
  return count;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below kMin[1] = 0x80, so this second spelling of NUL is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace engine
