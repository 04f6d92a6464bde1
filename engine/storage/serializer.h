// How one record class is written to and read from a saved value. Each field goes out and
// comes back in the same fixed order; nested lists use WriteList/ReadList with the
// serializer of their element class.
#pragma once

#include <optional>
#include <vector>

#include "engine/storage/byte_io.h"

namespace engine {

template <typename T>
class Serializer {
 public:
  virtual ~Serializer() = default;
  virtual void Write(Writer& writer, const T& record) const = 0;
  // nullopt when the fields do not make a record (the reader may also just be failed).
  virtual std::optional<T> Read(Reader& reader) const = 0;
};

template <typename T>
void WriteList(Writer& writer, const std::vector<T>& records, const Serializer<T>& serializer) {
  writer.Count(records.size());
  for (const T& record : records) serializer.Write(writer, record);
}

// Fails the reader on a bad count or a bad element; every element takes at least one byte.
template <typename T>
std::optional<std::vector<T>> ReadList(Reader& reader, const Serializer<T>& serializer) {
  const size_t count = reader.Count();
  std::vector<T> records;
  records.reserve(count);
  for (size_t i = 0; i < count && reader.Ok(); ++i) {
    std::optional<T> record = serializer.Read(reader);
    if (!record) {
      reader.Fail();
      break;
    }
    records.push_back(std::move(*record));
  }
  if (!reader.Ok()) return std::nullopt;
  return records;
}

}  // namespace engine
