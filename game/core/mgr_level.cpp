#include "game/core/mgr_level.h"

#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "engine/render/picture_prefetch.h"
#include "engine/ui/ui_tools.h"
#include "game/core/fade_scene.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/services.h"
#include "game/core/timed_calls.h"

namespace game {

using engine::Sequence;
// The loader's waits are in real time, as the fade is: a dialog that stops the game just
// after a scene comes must not hold its fade-in back.
using engine::WaitRealSeconds;

namespace {

// Waits until a scene load is done, loaded or failed. Takes the operation by raw pointer:
// the caller's sequence holds it, and no temporary that owns anything lives in the co_await.
engine::WaitUntil UntilDone(const engine::AsyncOperation* op) {
  return engine::Until([op] { return op->isDone; });
}

// A held-back load has read its scene and waits for activation (progress 0.9).
engine::WaitUntil UntilReadyToActivate(const engine::AsyncOperation* op) {
  // isDone is tested as well, so a load that fails before reaching 0.9 still ends the wait.
  return engine::Until([op] { return op->isDone || op->progress >= 0.9f; });
}

}  // namespace

// How each load style of content changes scene. A package build reads the scene from its
// package; a resource build runs the stream styles as their plain twins.
MgrLevel::Plan MgrLevel::PlanOf(LoadType type, bool packages) {
  const Package stream = packages ? Package::Fetched : Package::None;
  const Package cached = packages ? Package::Cached : Package::None;
  switch (type) {
    case LoadType::Default: return {false, false, Package::None, false};
    case LoadType::FadeAsync: return {true, false, Package::None, true};
    case LoadType::StreamAsync: return {false, false, stream, false};
    case LoadType::StreamFadeAsync: return {true, false, stream, true};
    case LoadType::LoadingFadeAsync: return {true, true, Package::None, true};
    case LoadType::LoadingStreamFadeAsync: return {true, true, stream, true};
    case LoadType::LoadingCacheStreamFadeAsync: return {true, true, cached, true};
    case LoadType::LoadingCacheStreamFadeInAsync: return {true, true, cached, false};
  }
  return {};
}

void MgrLevel::Awake() { m_URL = StreamingAssetsURL(); }

void MgrLevel::OnEnable() {
  // The handler holds a weak reference, so an event that comes after the loader is gone does
  // nothing.
  engine::WeakRef<MgrLevel> self = this;
  m_SceneLoadedToken = engine::CurrentEngine().sceneLoaded.Subscribe([self](engine::Scene&) {
    if (MgrLevel* level = self.Get()) level->OnSceneLoaded();
  });
}

void MgrLevel::OnDisable() {
  // Token 0 means not subscribed, so a second call has no effect.
  if (m_SceneLoadedToken) engine::CurrentEngine().sceneLoaded.Unsubscribe(m_SceneLoadedToken);
  m_SceneLoadedToken = 0;
}

void MgrLevel::OnSceneLoaded() {
  engine::WeakRef<MgrLevel> self = this;
  if (game::TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(0.3f, [self] {
      if (MgrLevel* level = self.Get()) level->m_Loading = false;
    });
  DownloadCache().Clear();
  engine::Resources::UnloadUnusedAssets();
}

bool MgrLevel::Load(const std::string& levelName, float delay, LoadType levelType) {
  if (m_Loading) return false;
  if (levelType < LoadType::Default || levelType > LoadType::LoadingCacheStreamFadeInAsync) {
    // Nothing would run the change, and the loader would stay locked for good.
    engine::Log::Error("Load of \"" + levelName + "\" refused: unknown load style " +
                  std::to_string(static_cast<int32_t>(levelType)));
    return false;
  }
  m_Loading = true;
  m_LevelName = levelName;
  Event_BeforeLoad.Raise(levelName);

  const AppSettings* app = Mgr::Settings();
  const bool bundle = app && app->assetType_ == AssetType::Bundle;
  // The next scene's pictures and templates are made ready while this one waits and fades
  // out. A package build reads them from the scene's package, which opens only later.
  if (!bundle) engine::PicturePrefetch::Get().PrefetchScene(levelName);
  StartSequence(IE_Change(levelName, delay, PlanOf(levelType, bundle)));
  return true;
}

void MgrLevel::Deallocate() {
  if (game::MgrAudio* audio = Mgr::Audio()) audio->Clear();
  if (game::MgrBundle* bundles = Mgr::Bundle()) bundles->Clear(true);
  if (game::TimedCalls* tool = Mgr::Tool()) tool->Clear();
  if (!m_LevelName.empty()) Event_PreLoad.Raise(m_LevelName);
  engine::UI::DestroyAllWidgets();
  engine::Resources::UnloadUnusedAssets();
}

bool MgrLevel::OpenScenePackage(const std::string& levelName) {
  CloseScenePackage();
  if (m_Stream && !m_Stream->ok) engine::Log::Error(m_Stream->error);
  auto package = m_Stream && m_Stream->ok ? engine::AssetPackage::OpenBytes(levelName, std::move(m_Stream->bytes))
                                          : nullptr;
  if (!package) {
    ReleaseStream();
    return false;
  }
  m_Package = std::make_shared<PackageSource>(std::move(package));
  engine::Resources::AddSource(m_Package);
  return true;
}

// Does nothing when no package is open, so Fail can call it at any stage.
void MgrLevel::CloseScenePackage() {
  if (!m_Package) return;
  // What the scene read from it stays: the scene is already built.
  engine::Resources::RemoveSource(m_Package.get());
  m_Package->package().Close();
  m_Package.reset();
}

void MgrLevel::ReleaseStream() { ReleasePackageFetch(m_Stream); }

void MgrLevel::Fail(const std::string& levelName) {
  sceneLoad_.reset();
  CloseScenePackage();
  ReleaseStream();
  if (levelName == kTitleScene) {
    // Without the title there is no scene to go on in.
    engine::Log::Error("The title scene cannot be loaded; the game cannot go on.");
    engine::Application::Quit(1);
    return;
  }
  engine::Log::Error("Scene \"" + levelName + "\" cannot be loaded; going back to the title.");
  // The old scene is already cleaned up (or "Loading" shows): only the title can follow.
  m_Loading = true;
  StartSequence(IE_BackToTitle());
}

// On true, Fail has already run and the caller must return. `levelName` is the final target even
// when `op` loads "Loading": if that fails on the way to another scene, the title follows; on the
// way to the title, the game quits.
bool MgrLevel::LoadFailed(const std::string& levelName, const engine::AsyncOperation& op) {
  if (!op.failed) return false;
  Fail(levelName);
  return true;
}

Sequence MgrLevel::IE_BackToTitle() {
  m_LevelName = kTitleScene;
  const AppSettings* app = Mgr::Settings();
  if (app && app->assetType_ == AssetType::Bundle) {
    m_Stream = StartPackageFetch(SceneURL(kTitleScene));
    std::shared_ptr<PackageFetch> fetch = m_Stream;
    co_await UntilFetched(fetch.get());
    if (!OpenScenePackage(kTitleScene)) {
      Fail(kTitleScene);
      co_return;
    }
  }
  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::Get().LoadSceneAsync(kTitleScene);
  co_await UntilDone(op.get());
  if (LoadFailed(kTitleScene, *op)) co_return;
  CloseScenePackage();
  ReleaseStream();
  // The veil comes down over the title, whichever style left it up.
  if (FadeScene::Fade()->m_Color.a > 0) FadeScene::FadeIn();
}

Sequence MgrLevel::IE_Change(std::string levelName, float delay, Plan plan) {
  if (plan.package == Package::Cached)
    m_Stream = StartCachedPackageFetch(SceneURL(levelName), levelName, 0);
  else if (plan.package == Package::Fetched)
    m_Stream = StartPackageFetch(SceneURL(levelName));
  std::shared_ptr<PackageFetch> fetch = plan.package == Package::None ? nullptr : m_Stream;
  co_await WaitRealSeconds{delay};
  if (plan.veil) {
    FadeScene::FadeOut();
    co_await WaitRealSeconds{0.3f};
  }
  // Without the veil the old scene stays up until its successor's package is there.
  if (fetch && !plan.veil) co_await UntilFetched(fetch.get());
  Deallocate();
  if (plan.loading) {
    std::shared_ptr<engine::AsyncOperation> loading = engine::SceneManager::Get().LoadSceneAsync(kLoadingScene);
    co_await UntilDone(loading.get());
    if (LoadFailed(levelName, *loading)) co_return;
    FadeScene::FadeIn();
    if (!fetch) {
      // Nothing to wait for: "Loading" shows for a second.
      co_await WaitRealSeconds{1.0f};
      FadeScene::FadeOut();
      co_await WaitRealSeconds{0.3f};
    }
  }
  if (fetch && plan.veil) co_await UntilFetched(fetch.get());
  if (fetch && !OpenScenePackage(levelName)) {
    Fail(levelName);
    co_return;
  }
  std::shared_ptr<engine::AsyncOperation> op;
  if (plan.package == Package::Cached) {
    // The new scene loads behind "Loading" and waits until the screen is white.
    sceneLoad_ = engine::SceneManager::Get().LoadSceneAsync(levelName);
    sceneLoad_->allowSceneActivation = false;
    op = sceneLoad_;
    co_await UntilReadyToActivate(op.get());
    FadeScene::FadeOut();
    co_await WaitRealSeconds{0.3f};
    op->allowSceneActivation = true;
    co_await WaitRealSeconds{0.3f};
  } else {
    if (plan.loading && fetch) FadeScene::FadeOut();
    // The plain change swaps scenes at the end of a frame; the others read in the background.
    op = plan.veil || fetch ? engine::SceneManager::Get().LoadSceneAsync(levelName)
                            : engine::SceneManager::Get().LoadScene(levelName);
  }
  co_await UntilDone(op.get());
  if (LoadFailed(levelName, *op)) co_return;
  sceneLoad_.reset();
  if (plan.veil && plan.fadeIn) FadeScene::FadeIn();
  // What only "Loading" held goes too.
  if (plan.loading) engine::Resources::UnloadUnusedAssets();
  CloseScenePackage();
  ReleaseStream();
}

void RegisterMgrLevel(engine::Registry& r) {
  r.Register<MgrLevel>("MgrLevel")
      .State("m_Loading", &MgrLevel::m_Loading)
      .State("m_LevelName", &MgrLevel::m_LevelName)
      .State("m_URL", &MgrLevel::m_URL);
}

}  // namespace game
