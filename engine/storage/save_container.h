// The frame around one saved list: magic, format version, record count, body length and a
// CRC-32 of the body, so that a damaged or foreign value is recognised before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/serializer.h"

namespace engine {

inline constexpr uint32_t kSaveMagic = 0x56534354;  // "TCSV" in file order
inline constexpr uint32_t kSaveFormatVersion = 1;
inline constexpr size_t kSaveHeaderBytes = 20;
// A saved list holds a few dozen records; anything far above is damage.
inline constexpr uint32_t kMaxSavedRecords = 100000;

std::vector<uint8_t> FrameSaveBody(uint32_t count, std::span<const uint8_t> body);

struct SaveFrame {
  uint32_t count = 0;
  std::span<const uint8_t> body;
};

// Checks the frame; on failure `why` says what is wrong (for the log and the kept-aside key).
std::optional<SaveFrame> OpenSaveFrame(std::span<const uint8_t> value, std::string& why);

template <typename T>
std::vector<uint8_t> EncodeSaveList(const std::vector<T>& records,
                                    const Serializer<T>& serializer) {
  Writer writer;
  for (const T& record : records) serializer.Write(writer, record);
  return FrameSaveBody(static_cast<uint32_t>(records.size()), writer.Bytes());
}

// nullopt when the frame, any record, or the body's exact length is wrong.
template <typename T>
std::optional<std::vector<T>> DecodeSaveList(std::span<const uint8_t> value,
                                             const Serializer<T>& serializer, std::string& why) {
  std::optional<SaveFrame> frame = OpenSaveFrame(value, why);
  if (!frame) return std::nullopt;
  Reader reader(frame->body);
  std::vector<T> records;
  records.reserve(frame->count);
  for (uint32_t i = 0; i < frame->count; ++i) {
    std::optional<T> record = serializer.Read(reader);
    if (!record || !reader.Ok()) {
      why = "record " + std::to_string(i) + " is damaged";
      return std::nullopt;
    }
    records.push_back(std::move(*record));
  }
  if (!reader.AtEnd()) {
    why = "unread data after the last record";
    return std::nullopt;
  }
  return records;
}

}  // namespace engine
