// The root of the running game: created from the "App" template by the first
// accessor call, survives every scene change, carries the build-wide settings and
// creates the managers as its children, in a fixed order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "game/core/mgr_scene.h"

namespace game {

class MgrData;
class MgrTool;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;

enum class ExportType { GoogleFree = 0, GooglePaid = 1, AmazonFree = 2, AmazonPaid = 3, HuaWeiFree = 4, HuaWeiPaid = 5, ApplePay = 6 };
enum class AssetType { Resource = 0, Bundle = 1 };

class App final : public engine::Behaviour {
 public:
  // Build-wide settings, set on the root's template.
  std::shared_ptr<engine::Prefab> _FingerGesture;
  ExportType _ExportType = ExportType::GoogleFree;
  AssetType _AssetType = AssetType::Resource;
  int32_t _AppID = 0;
  std::string _RateUrlApplePay, _RateUrlGoogleFree, _RateUrlAmazonFree, _RateUrlHuaWeiFree, _RateUrlGooglePaid,
      _RateUrlAmazonPaid, _RateUrlHuaWeiPaid;
  // Base addresses ("…/ad/") of the promotion server, one per store family: Google and Amazon
  // share one, Huawei has its own, the Apple build one for the country code "CN" and one for
  // the rest. Empty: nothing to promote. `_AdUrlRoot`, when set, replaces them all.
  std::string _AdUrlGoogle, _AdUrlHuaWei, _AdUrlAppleCN, _AdUrlApple, _CountryCode, _AdUrlRoot;

  static bool FirstRun;

  // The registered root, created from the "App" template when there is none.
  static App* MgrConfig();
  static bool CheckPreExist();
  static game::MgrData* MgrData();
  static game::MgrTool* MgrTool();
  static game::MgrResource* MgrResource();
  static game::MgrBundle* MgrBundle();
  static game::MgrAudio* MgrAudio();
  static game::MgrPrefab* MgrPrefab();
  static game::MgrLevel* MgrLevel();
  // The current scene's controller; a bare one in the current scene when none is registered.
  static game::MgrScene* MgrScene();
  static void SetMgrScene(game::MgrScene* controller);

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  // "FIELD=VALUE" overrides of the root's settings (the --set option), applied to
  // every root as it is created. "_Car.FIELD=N" sets a whole-number field of the current
  // car instead (`_Car._ID=2` opens the workshop on a new car of body 2).
  static void SetSettingOverrides(std::vector<std::string> overrides);

  void Awake() override;

 private:
  void InitPlugins();
  void InitMgr();
  void InitFPS();
  void CheckFirstRun();
  void ApplySettingOverrides();
  void ApplyCarOverrides();
};

void RegisterCoreComponents();

}  // namespace game
