// The promotion list comes from a server: whatever it holds, the reader must give numbers
// that the featured-app choice and the panel's column can use. Every input is read twice:
// as it stands, and as the numbers of a real list, each one chosen by an input byte among
// the numbers at the edges of what a 32-bit field, a maximum or a picture height allows.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/promo/ad_message.h"

namespace {

constexpr const char* kEdges[] = {"-2147483649", "-2147483648", "-1", "0", "1", "63", "64", "65", "255", "256",
                                  "4095", "4096", "4097", "2147483647", "2147483648", "9223372036854775807",
                                  "1e300", "-0.0", "0.5", "null"};
constexpr size_t kEdgeCount = std::size(kEdges);

constexpr const char* kMessageNumbers[] = {"Type", "AppMaxNum", "GoogleMaxNum", "AmazonMaxNum", "HuaWeiMaxNum",
                                           "OthersMaxNum"};
constexpr const char* kItemNumbers[] = {"AppID", "SortID", "BigAdTexHeightEn", "BigAdTexHeightCn"};
constexpr const char* kColourNumbers[] = {"r", "g", "b", "a"};

// A list shaped as the server writes it, its numbers taken from the input's bytes in turn.
std::string EdgeList(std::string_view input) {
  size_t next = 0;
  auto number = [&]() -> std::string {
    const auto byte = next < input.size() ? static_cast<unsigned char>(input[next]) : 0u;
    ++next;
    return kEdges[byte % kEdgeCount];
  };
  std::string text = "{";
  for (const char* name : kMessageNumbers) text += std::string("\"") + name + "\": " + number() + ", ";
  text += "\"BGColor\": {";
  for (size_t i = 0; i < std::size(kColourNumbers); ++i)
    text += std::string(i == 0 ? "" : ", ") + "\"" + kColourNumbers[i] + "\": " + number();
  text += "}, \"GoogleList\": [" + number() + ", " + number() + "], \"ADItemMessages\": [";
  const size_t items = next < input.size() ? static_cast<unsigned char>(input[next++]) % 8 : 1;
  for (size_t i = 0; i < items; ++i) {
    text += i == 0 ? "{" : ", {";
    text += "\"RandomAd\": true, \"GoogleAdd\": \"market://x\"";
    for (const char* name : kItemNumbers) text += std::string(", \"") + name + "\": " + number();
    text += "}";
  }
  return text + "]}";
}

// What the title and the panel do with the numbers, in the widths they do it in.
void CheckUsable(const game::AdMessage& m) {
  const auto maxNum = static_cast<int32_t>(game::kMaxAdApps);
  for (int32_t n : {m.AppMaxNum, m.GoogleMaxNum, m.AmazonMaxNum, m.HuaWeiMaxNum, m.OthersMaxNum})
    if (n < 0 || n > maxNum) __builtin_trap();
  for (int32_t c : {m.BGColor.r, m.BGColor.g, m.BGColor.b, m.BGColor.a})
    if (c < 0 || c > 255) __builtin_trap();
  if (m.ADItemMessages.size() > game::kMaxAdApps) __builtin_trap();
  // The column: each entry its height and 20 of space below a gap of 20 (overflow traps
  // under the undefined-behaviour sanitizer).
  int32_t pos = -20;
  for (const game::AdItemMessage& item : m.ADItemMessages)
    for (int32_t h : {item.BigAdTexHeightEn, item.BigAdTexHeightCn}) {
      if (h < 0 || h > game::kMaxAdPictureHeight) __builtin_trap();
      pos -= h;
      pos -= 20;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto message = game::ReadAdMessage(input)) CheckUsable(*message);
  if (auto message = game::ReadAdMessage(EdgeList(input))) CheckUsable(*message);
  return 0;
}
