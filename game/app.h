// The root of the running game: created from the "App" template by the first manager call,
// survives every scene change, carries the build-wide settings and builds the managers as
// its children, in a fixed order, handing them out through the table in game/core/managers.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/core/app_settings.h"

namespace game {

class App final : public engine::Behaviour, public AppSettings {
 public:
  static bool FirstRun;

  // The registered root, created from the "App" template when there is none.
  static App* MgrConfig();

  // "FIELD=VALUE" overrides of the root's settings (the --set option), applied to
  // every root as it is created. "_Car.FIELD=N" sets a whole-number field of the current
  // car instead (`_Car._ID=2` opens the workshop on a new car of body 2).
  static void SetSettingOverrides(std::vector<std::string> overrides);

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitPlugins();
  void InitMgr();
  void InitFPS();
  void CheckFirstRun();
  void ApplySettingOverrides();
  void ApplyCarOverrides();
};

// The root's own fields and those of the managers it builds.
void RegisterAppComponents();

}  // namespace game
