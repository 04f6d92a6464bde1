// Saved lists come back from storage that may be damaged: decoding must refuse, not crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/storage/save_container.h"
#include "tests/engine/storage/car_like_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testrec::CarSerializer serializer;
  std::span<const uint8_t> input(data, size);
  std::string why;
  auto cars = engine::DecodeSaveList(input, serializer, why);
  if (cars) {
    // What decodes must encode back to the same bytes.
    if (engine::EncodeSaveList(*cars, serializer) !=
        std::vector<uint8_t>(input.begin(), input.end()))
      __builtin_trap();
  }
  // The reader on its own, past any frame: every field kind in turn.
  engine::Reader reader(input);
  while (reader.Ok() && !reader.AtEnd()) {
    switch (reader.U32() % 6) {
      case 0: reader.I64(); break;
      case 1: reader.F32(); break;
      case 2: reader.Bool(); break;
      case 3: reader.Text(4096); break;
      case 4: reader.Count(); break;
      default: serializer.Read(reader); break;
    }
  }
  return 0;
}
