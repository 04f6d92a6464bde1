// The build-wide settings of the game: which store it is built for, where its promotion and
// rating pages live. The root's template ("App") sets them; the managers read them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/loader.h"
#include "engine/core/enum_names.h"

namespace game {

enum class ExportType { GoogleFree = 0, GooglePaid = 1, AmazonFree = 2, AmazonPaid = 3, HuaWeiFree = 4, HuaWeiPaid = 5, ApplePay = 6 };
inline const engine::EnumNames kExportTypeNames = {
    {"GoogleFree", 0}, {"GooglePaid", 1}, {"AmazonFree", 2}, {"AmazonPaid", 3}, {"HuaWeiFree", 4}, {"HuaWeiPaid", 5},
    {"ApplePay", 6}};
enum class AssetType { Resource = 0, Bundle = 1 };
inline const engine::EnumNames kAssetTypeNames = {{"Resource", 0}, {"Bundle", 1}};

struct AppSettings {
  std::shared_ptr<engine::Prefab> fingerGesture_;
  ExportType exportType_ = ExportType::GoogleFree;
  AssetType assetType_ = AssetType::Resource;
  int32_t appID_ = 0;
  std::string rateUrlApplePay_, rateUrlGoogleFree_, rateUrlAmazonFree_, rateUrlHuaWeiFree_, rateUrlGooglePaid_,
      rateUrlAmazonPaid_, rateUrlHuaWeiPaid_;
  // Base addresses ("…/ad/") of the promotion server, one per store family: Google and Amazon
  // share one, Huawei has its own, the Apple build one for the country code "CN" and one for
  // the rest. Empty: nothing to promote. `_AdUrlRoot`, when set, replaces them all.
  std::string adUrlGoogle_, adUrlHuaWei_, adUrlAppleCN_, adUrlApple_, countryCode_, adUrlRoot_;
};

}  // namespace game
