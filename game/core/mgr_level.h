// The scene loader: every change of scene goes through Load, which refuses a second
// load while one runs, cleans up what the old scene leaves behind, optionally shows
// "Loading" in between, hides the switch behind the white fade and, when content
// ships as packages, opens the scene's package first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/storage/package_format.h"
#include "game/core/package_source.h"

namespace engine {
class Registry;
}

namespace game {

enum class LoadType : int32_t {
  Default = 0,
  FadeAsync = 1,
  StreamAsync = 2,
  StreamFadeAsync = 3,
  LoadingFadeAsync = 4,
  LoadingStreamFadeAsync = 5,
  LoadingCacheStreamFadeAsync = 6,
  LoadingCacheStreamFadeInAsync = 7,
};

class MgrLevel final : public engine::Behaviour {
 public:
  engine::Event<const std::string&> Event_PreLoad;     // during the clean-up
  engine::Event<const std::string&> Event_BeforeLoad;  // as soon as a load is accepted

  std::string m_URL;
  bool m_Loading = false;
  std::shared_ptr<PackageFetch> m_Stream;
  std::shared_ptr<engine::AsyncOperation> sceneLoad_;
  std::string m_LevelName;

  // False (and nothing happens) while a load runs or for an unknown style. A load that
  // cannot complete (no such scene, an unreadable scene or package) goes on at the title.
  bool Load(const std::string& levelName, float delay = 0, LoadType levelType = LoadType::Default);

  // The clean-up of every accepted load.
  void Deallocate();

  std::string SceneURL(const std::string& levelName) const {
    return m_URL + levelName + std::string(engine::kPackageSuffix);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded();
  // Opens the fetched scene package as a content source; on a failed download logs its
  // error, and on any failure releases the download and returns false.
  bool OpenScenePackage(const std::string& levelName);
  void CloseScenePackage();
  void ReleaseStream();
  // A change that cannot complete: logs it, drops its package and goes on at the title;
  // when the title itself fails, the run ends with code 1.
  void Fail(const std::string& levelName);
  // Fail when `op` failed; true then.
  bool LoadFailed(const std::string& levelName, const engine::AsyncOperation& op);
  engine::Sequence IE_BackToTitle();

  // A change of scene: every load style is a combination of these.
  enum class Package { None, Fetched, Cached };
  struct Plan {
    bool veil = false;                 // the change hides behind the white fade
    bool loading = false;              // "Loading" shows between the two scenes
    Package package = Package::None;   // the scene comes from its package (a cached one waits
                                       // behind "Loading" until the screen is white)
    bool fadeIn = false;               // the veil lifts over the new scene (else the scene lifts it)
  };
  static Plan PlanOf(LoadType type, bool packages);
  engine::Sequence IE_Change(std::string levelName, float delay, Plan plan);

  std::shared_ptr<PackageSource> m_Package;  // the open scene package
  int m_SceneLoadedToken = 0;
};

void RegisterMgrLevel(engine::Registry& r);

}  // namespace game
