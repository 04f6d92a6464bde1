/*
 * Turns the server's JSON text into an AdMessage and tells which list, maximum and link belong to
 * a build's store. ReadAdMessage parses within limits, fills the record through the field tables,
 * then cuts long lists and clamps numbers, so its callers can count on those bounds. Picture names
 * are not checked while reading; whoever builds an address from one asks IsPlainFileName first.
 * The store functions all go through FamilyOf, so the free and paid builds of one store share
 * their entries.
 */
#include "game/promo/ad_message.h"

#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/json_record.h"

namespace game {

namespace {

const engine::JsonFields<AdColor>& ColorFields() {
  // Built on the first call and kept, so later reads reuse the same table; the other two tables
  // work the same way.
  static const auto fields = engine::JsonFields<AdColor>()
                                 .Field("r", &AdColor::r)
                                 .Field("g", &AdColor::g)
                                 .Field("b", &AdColor::b)
                                 .Field("a", &AdColor::a);
  return fields;
}

const engine::JsonFields<AdItemMessage>& ItemFields() {
  using M = AdItemMessage;
  static const auto fields = engine::JsonFields<M>()
                                 .Field("AppID", &M::AppID)
                                 .Field("Name", &M::Name)
                                 .Field("SortID", &M::SortID)
                                 .Field("RandomAd", &M::RandomAd)
                                 .Field("IcoName", &M::IcoName)
                                 .Field("AppleAdd", &M::AppleAdd)
                                 .Field("GoogleAdd", &M::GoogleAdd)
                                 .Field("AmazonAdd", &M::AmazonAdd)
                                 .Field("HuaWeiAdd", &M::HuaWeiAdd)
                                 .Field("OthersAdd", &M::OthersAdd)
                                 .Field("TitleButtonTexNameEn", &M::TitleButtonTexNameEn)
                                 .Field("TitleButtonTexNameCn", &M::TitleButtonTexNameCn)
                                 .Field("BigAdTexNameEn", &M::BigAdTexNameEn)
                                 .Field("BigAdTexNameCn", &M::BigAdTexNameCn)
                                 .Field("BigAdTexHeightEn", &M::BigAdTexHeightEn)
                                 .Field("BigAdTexHeightCn", &M::BigAdTexHeightCn);
  return fields;
}

const engine::JsonFields<AdMessage>& MessageFields() {
  using M = AdMessage;
  // BGColor is left out of this table, because ReadAdMessage reads it separately through
  // ColorFields.
  static const auto fields = [] {
    engine::JsonFields<M> f;
    f.Field("Type", &M::Type)
        .Field("AppMaxNum", &M::AppMaxNum)
        .Field("GoogleMaxNum", &M::GoogleMaxNum)
        .Field("AmazonMaxNum", &M::AmazonMaxNum)
        .Field("HuaWeiMaxNum", &M::HuaWeiMaxNum)
        .Field("OthersMaxNum", &M::OthersMaxNum)
        .Field("GoogleList", &M::GoogleList)
        .Field("AppleList", &M::AppleList)
        .Field("AmazonList", &M::AmazonList)
        .Field("HuaWeiList", &M::HuaWeiList)
        .Field("OthersList", &M::OthersList)
        .List("ADItemMessages", &M::ADItemMessages, ItemFields());
    return f;
  }();
  return fields;
}

template <typename T>
void Cut(std::vector<T>& list, const char* key) {
  // A list of exactly kMaxAdApps entries passes untouched and without a warning.
  if (list.size() <= kMaxAdApps) return;
  engine::Log::Warning("Promotion list: \"" + std::string(key) + "\" holds " + std::to_string(list.size()) +
                  " entries; only the first " + std::to_string(kMaxAdApps) + " are kept.");
  // Keeps the front of the list, where order counts: SelectFeatured takes the first or second
  // entry of a channel list.
  list.resize(kMaxAdApps);
}

// A number from the server outside what its use allows is brought to the nearest end, with
// one warning: `what` names it for the log.
void Clamp(int32_t& value, int32_t low, int32_t high, const std::string& what) {
  // Both ends are allowed values. For a range of 0 to 255, 255 stays as it is, 300 becomes 255 and
  // -5 becomes 0.
  if (value >= low && value <= high) return;
  const int32_t kept = value < low ? low : high;
  engine::Log::Warning("Promotion list: " + what + " is " + std::to_string(value) + ", outside " + std::to_string(low) +
                  " to " + std::to_string(high) + "; " + std::to_string(kept) + " is used.");
  value = kept;
}

void ClampNumbers(AdMessage& m) {
  // A selection never holds more apps than a list may.
  constexpr auto kMaxNum = static_cast<int32_t>(kMaxAdApps);
  // The pairs hold pointers to the message's own fields, so Clamp changes the message itself; the
  // names serve only the log.
  const std::pair<int32_t*, const char*> maxima[] = {{&m.AppMaxNum, "AppMaxNum"},
                                                      {&m.GoogleMaxNum, "GoogleMaxNum"},
                                                      {&m.AmazonMaxNum, "AmazonMaxNum"},
                                                      {&m.HuaWeiMaxNum, "HuaWeiMaxNum"},
                                                      {&m.OthersMaxNum, "OthersMaxNum"}};
  for (const auto& [value, name] : maxima) Clamp(*value, 0, kMaxNum, "\"" + std::string(name) + "\"");
  const std::pair<int32_t*, const char*> channels[] = {
      {&m.BGColor.r, "r"}, {&m.BGColor.g, "g"}, {&m.BGColor.b, "b"}, {&m.BGColor.a, "a"}};
  for (const auto& [value, name] : channels) Clamp(*value, 0, 255, "\"BGColor\" \"" + std::string(name) + "\"");
  for (AdItemMessage& item : m.ADItemMessages) {
    // The app's number goes into the warning so that a wrong height can be traced to its entry in
    // the list.
    const std::string app = " of app " + std::to_string(item.AppID);
    Clamp(item.BigAdTexHeightEn, 0, kMaxAdPictureHeight, "\"BigAdTexHeightEn\"" + app);
    Clamp(item.BigAdTexHeightCn, 0, kMaxAdPictureHeight, "\"BigAdTexHeightCn\"" + app);
  }
}

}  // namespace

std::optional<AdMessage> ReadAdMessage(std::string_view text) {
  engine::JsonLimits limits;
  limits.maxBytes = kMaxAdListBytes;
  // The fields read here need three levels: the document, the ADItemMessages array and an item in
  // it. The rest is room for fields this code does not know.
  limits.maxDepth = 8;
  std::optional<nlohmann::json> doc = engine::ParseJsonLimited(text, limits);
  if (!doc) return std::nullopt;
  AdMessage message;
  // Only a document that is not an object makes the whole read fail; the steps after this one
  // repair the message or leave a default.
  if (!MessageFields().ReadInto(*doc, message)) {
    engine::Log::Warning("Promotion list: the document is not an object; nothing is read.");
    return std::nullopt;
  }
  // The colour is an object of its own; a wrong one leaves the default.
  if (auto it = doc->find("BGColor"); it != doc->end() && !ColorFields().ReadInto(*it, message.BGColor))
    engine::json_field::WarnWrongType("BGColor");
  Cut(message.GoogleList, "GoogleList");
  Cut(message.AppleList, "AppleList");
  Cut(message.AmazonList, "AmazonList");
  Cut(message.HuaWeiList, "HuaWeiList");
  Cut(message.OthersList, "OthersList");
  Cut(message.ADItemMessages, "ADItemMessages");
  // Comes after the cuts, so only the kept items are clamped and the number of warnings stays
  // bounded.
  ClampNumbers(message);
  return message;
}

// A new ExportType needs a case here, and the list, maximum and link then follow from its family.
// The switch has no default, so a compiler can warn about a value left out.
StoreFamily FamilyOf(ExportType type) {
  switch (type) {
    case ExportType::GoogleFree:
    case ExportType::GooglePaid: return StoreFamily::Google;
    case ExportType::AmazonFree:
    case ExportType::AmazonPaid: return StoreFamily::Amazon;
    case ExportType::HuaWeiFree:
    case ExportType::HuaWeiPaid: return StoreFamily::HuaWei;
    case ExportType::ApplePay: return StoreFamily::Apple;
  }
  // Reached only by a number that matches none of the cases, such as one cast from a stored
  // setting.
  return StoreFamily::Google;
}

// Returns a reference into the message, so the message must outlive its use; StoreLink does the
// same with its item.
const std::vector<int32_t>& ChannelList(const AdMessage& message, ExportType type) {
  switch (FamilyOf(type)) {
    case StoreFamily::Google: return message.GoogleList;
    case StoreFamily::Amazon: return message.AmazonList;
    case StoreFamily::HuaWei: return message.HuaWeiList;
    case StoreFamily::Apple: return message.AppleList;
  }
  return message.GoogleList;
}

int32_t ChannelMaxNum(const AdMessage& message, ExportType type) {
  switch (FamilyOf(type)) {
    case StoreFamily::Google: return message.GoogleMaxNum;
    case StoreFamily::Amazon: return message.AmazonMaxNum;
    case StoreFamily::HuaWei: return message.HuaWeiMaxNum;
    // The Apple maximum is the field called AppMaxNum, unlike the list and link, whose names start
    // with Apple.
    case StoreFamily::Apple: return message.AppMaxNum;
  }
  // With a maximum of 0, SelectFeatured features no app.
  return 0;
}

const std::string& StoreLink(const AdItemMessage& item, ExportType type) {
  switch (FamilyOf(type)) {
    case StoreFamily::Google: return item.GoogleAdd;
    case StoreFamily::Amazon: return item.AmazonAdd;
    case StoreFamily::HuaWei: return item.HuaWeiAdd;
    case StoreFamily::Apple: return item.AppleAdd;
  }
  return item.GoogleAdd;
}

// Names come from the server and are joined into an address, so dots, slashes, percent signs and
// spaces are refused: a name cannot change the folder or the ending that the caller adds. "car_01"
// passes, while "car.png" and "a/b" do not.
bool IsPlainFileName(std::string_view name) {
  // An empty name is refused, or the address would end in a bare ".png" or ".jpg". 128 characters
  // still pass.
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace game
