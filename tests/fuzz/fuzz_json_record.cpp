// The promotion list is downloaded text: reading it must refuse or fill defaults, not crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/json_record.h"

namespace {

// Feeds arbitrary bytes as text to a JSON record reader whose field tables cover whole numbers, a
// float, a double, a flag, strings, plain lists and a list of nested records. The tables are built
// on the first call and reused by later ones. The outcome of a parse is ignored, because any input
// may be refused; only a crash counts as a failure.
struct Item {
  int32_t AppID = 0;
  std::string Name;
  bool RandomAd = false;
  float Scale = 0;
};

struct Message {
  int32_t Type = 0;
  int64_t Stamp = 0;
  double Ratio = 0;
  std::string Title;
  std::vector<int32_t> GoogleList;
  std::vector<std::string> Tags;
  std::vector<Item> Items;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs once, so the log echo is switched off on the first input and not
  // again.
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  static const engine::JsonFields<Item> item = engine::JsonFields<Item>()
                                                   .Field("AppID", &Item::AppID)
                                                   .Field("Name", &Item::Name)
                                                   .Field("RandomAd", &Item::RandomAd)
                                                   .Field("Scale", &Item::Scale);
  // Built after the item table, which its "Items" list takes to read each entry.
  static const engine::JsonFields<Message> message = engine::JsonFields<Message>()
                                                         .Field("Type", &Message::Type)
                                                         .Field("Stamp", &Message::Stamp)
                                                         .Field("Ratio", &Message::Ratio)
                                                         .Field("Title", &Message::Title)
                                                         .Field("GoogleList", &Message::GoogleList)
                                                         .Field("Tags", &Message::Tags)
                                                         .List("Items", &Message::Items, item);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  message.Parse(text, engine::JsonLimits{1u << 16, 16});
  return 0;
}
