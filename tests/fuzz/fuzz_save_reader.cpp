// Saved lists come back from storage that may be damaged: the game's own car reader must
// refuse, not crash, and whatever it accepts must survive another save and load.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/save_container.h"
#include "game/records/car_data.h"

namespace {

const game::CarDataSerializer kSerializer;

// What was read is saved again; reading that back must give the same bytes once more.
void CheckRoundTrip(const std::vector<game::CarData>& cars) {
  const std::vector<uint8_t> saved = engine::EncodeSaveList(cars, kSerializer);
  std::string why;
  auto again = engine::DecodeSaveList(std::span<const uint8_t>(saved), kSerializer, why);
  if (!again || engine::EncodeSaveList(*again, kSerializer) != saved) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::string why;
  // As stored: the frame's checks come first.
  if (auto cars = engine::DecodeSaveList(input, kSerializer, why)) CheckRoundTrip(*cars);
  // The records themselves behind a sound frame, so the car reader sees every input: the
  // first byte is the record count.
  if (size > 0) {
    const std::vector<uint8_t> framed = engine::FrameSaveBody(data[0] % 32, input.subspan(1));
    if (auto cars = engine::DecodeSaveList(std::span<const uint8_t>(framed), kSerializer, why)) CheckRoundTrip(*cars);
  }
  return 0;
}
