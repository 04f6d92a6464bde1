// Fixed-order binary fields for saved records: little-endian, explicit widths.
// A Reader never reads past its data: the first bad read marks it failed, and every
// read after that returns a zero value, so a record reader checks Ok() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Writer final {
 public:
  void U32(uint32_t value);
  void I32(int32_t value);
  void I64(int64_t value);
  void F32(float value);
  void Bool(bool value);
  // UTF-8 text: a u32 byte length, then the bytes.
  void Text(std::string_view text);
  // The element count of a list that follows.
  void Count(size_t count) { U32(static_cast<uint32_t>(count)); }

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

class Reader final {
 public:
  explicit Reader(std::span<const uint8_t> data) : m_data(data) {}

  uint32_t U32();
  int32_t I32();
  int64_t I64();
  float F32();
  bool Bool();  // a byte other than 0 or 1 is damage
  // Fails on a length past the end, above maxBytes, or bytes that are not UTF-8.
  std::string Text(size_t maxBytes = 1u << 20);
  // A list length; fails above maxCount or when the remaining data cannot hold that many
  // elements of at least minElementBytes each.
  size_t Count(size_t maxCount = 1u << 20, size_t minElementBytes = 1);

  bool Ok() const { return m_ok; }
  void Fail() { m_ok = false; }
  size_t Remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
  bool AtEnd() const { return m_ok && m_pos == m_data.size(); }

 private:
  bool Take(void* out, size_t n);

  std::span<const uint8_t> m_data;
  size_t m_pos = 0;
  bool m_ok = true;
};

bool IsValidUtf8(std::string_view text);

}  // namespace engine
