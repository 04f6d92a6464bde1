// The promotion list as the maker's server sends it ("AdConfig.json"): one AdMessage
// with the fixed lists per store, the random-selection maxima and one AdItemMessage per app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/managers.h"


namespace game {

struct AdColor {
  int32_t r = 0, g = 0, b = 0, a = 0;
};

struct AdItemMessage {
  int32_t AppID = 0;
  std::string Name;
  int32_t SortID = 0;
  bool RandomAd = false;
  std::string IcoName;
  std::string AppleAdd, GoogleAdd, AmazonAdd, HuaWeiAdd, OthersAdd;
  std::string TitleButtonTexNameEn, TitleButtonTexNameCn;
  std::string BigAdTexNameEn, BigAdTexNameCn;
  int32_t BigAdTexHeightEn = 0, BigAdTexHeightCn = 0;
};

struct AdMessage {
  int32_t Type = 0;
  AdColor BGColor;
  int32_t AppMaxNum = 0, GoogleMaxNum = 0, AmazonMaxNum = 0, HuaWeiMaxNum = 0, OthersMaxNum = 0;
  std::vector<int32_t> GoogleList, AppleList, AmazonList, HuaWeiList, OthersList;
  std::vector<AdItemMessage> ADItemMessages;
};

// Longest list of apps or app numbers kept from a list; longer ones are cut with a warning.
inline constexpr size_t kMaxAdApps = 64;
// Tallest panel picture a list may announce: the height of the largest picture a texture holds.
inline constexpr int32_t kMaxAdPictureHeight = 4096;
// Largest list document read.
inline constexpr size_t kMaxAdListBytes = 256u * 1024u;

// Reads the list with the engine's limited JSON reader: nullopt (logged) when the text is
// not a JSON object within the limits; fields of the wrong type keep their defaults. Every
// number comes back within what its use allows (a maximum at most kMaxAdApps, a height from
// 0 to kMaxAdPictureHeight, a colour channel from 0 to 255), brought there with a warning.
std::optional<AdMessage> ReadAdMessage(std::string_view text);

// Store families of the build's channel.
enum class StoreFamily { Google, Amazon, HuaWei, Apple };
StoreFamily FamilyOf(ExportType type);

// The channel's parts of the list.
const std::vector<int32_t>& ChannelList(const AdMessage& message, ExportType type);
int32_t ChannelMaxNum(const AdMessage& message, ExportType type);
const std::string& StoreLink(const AdItemMessage& item, ExportType type);

// A name from the list that goes into an address must be a plain file name (letters,
// digits, '_' and '-'): no folder, host or query can ride in on it.
bool IsPlainFileName(std::string_view name);

}  // namespace game
