#include "game/core/mgr_level.h"

#include <string_view>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/render/picture_prefetch.h"
#include "game/core/app.h"
#include "game/core/fade_scene.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_tool.h"
#include "game/core/services.h"
#include "engine/ui/ui_tools.h"

namespace game {

using engine::Sequence;
// The loader's waits are in real time, as the fade is: a dialog that stops the game just
// after a scene comes must not hold its fade-in back.
using engine::WaitRealSeconds;

namespace {

// Starts a background scene load and waits until it is done. A view, so that no
// temporary that owns memory lives in the co_await expression.
engine::WaitUntil LoadInBackground(std::string_view name) {
  return engine::WaitDone(engine::SceneManager::Get().LoadSceneAsync(std::string(name)));
}

// A held-back load has read its scene and waits for activation (progress 0.9).
engine::WaitUntil UntilReadyToActivate(const engine::AsyncOperation* op) {
  return engine::Until([op] { return op->isDone || op->progress >= 0.9f; });
}

// The back-key handler of the scene goes first, so that it cannot start a second change.
void DestroyQuitApp() {
  std::vector<engine::GameObject*> found;
  engine::CurrentEngine().ForEachObject([&](engine::GameObject* o) {
    for (auto& c : o->components())
      if (c->IsAlive() && c->TypeName() == "QuitApp") found.push_back(o);
  });
  for (engine::GameObject* o : found) engine::Destroy(o);
}

}  // namespace

void MgrLevel::Awake() {
  m_URL = StreamingAssetsURL();
  if (engine::Application::platform() == engine::RuntimePlatform::Android)
    m_URL = StreamingAssetsFolder().generic_string() + "/";
}

void MgrLevel::OnEnable() {
  engine::WeakRef<MgrLevel> self = this;
  m_SceneLoadedToken = engine::CurrentEngine().sceneLoaded.Subscribe([self](engine::Scene&) {
    if (MgrLevel* level = self.Get()) level->OnSceneLoaded();
  });
}

void MgrLevel::OnDisable() {
  if (m_SceneLoadedToken) engine::CurrentEngine().sceneLoaded.Unsubscribe(m_SceneLoadedToken);
  m_SceneLoadedToken = 0;
}

void MgrLevel::OnSceneLoaded() {
  engine::WeakRef<MgrLevel> self = this;
  if (game::MgrTool* tool = App::MgrTool())
    tool->YieldMethod(0.3f, [self] {
      if (MgrLevel* level = self.Get()) level->m_Loading = false;
    });
  DownloadCache().Clear();
  engine::Resources::UnloadUnusedAssets();
}

bool MgrLevel::Load(const std::string& levelName, float delay, LoadType levelType) {
  if (m_Loading) return false;
  m_Loading = true;
  DestroyQuitApp();
  m_LevelName = levelName;
  Event_BeforeLoad.Raise(levelName);

  App* app = App::MgrConfig();
  const bool bundle = app && app->_AssetType == AssetType::Bundle;
  // The next scene's pictures and templates are made ready while this one waits and fades
  // out. A package build reads them from the scene's package, which opens only later.
  if (!bundle) engine::PicturePrefetch::Get().PrefetchScene(levelName);
  // Stream styles need packages; a resource build falls back to their plain twins.
  switch (levelType) {
    case LoadType::Default: StartSequence(IE_Default(levelName, delay)); break;
    case LoadType::FadeAsync: StartSequence(IE_FadeAsync(levelName, delay)); break;
    case LoadType::StreamAsync:
      StartSequence(bundle ? IE_StreamAsync(levelName, delay) : IE_Default(levelName, delay));
      break;
    case LoadType::StreamFadeAsync:
      StartSequence(bundle ? IE_StreamFadeAsync(levelName, delay) : IE_FadeAsync(levelName, delay));
      break;
    case LoadType::LoadingFadeAsync: StartSequence(IE_LoadingFadeAsync(levelName, delay, true)); break;
    case LoadType::LoadingStreamFadeAsync:
      StartSequence(bundle ? IE_LoadingStreamFadeAsync(levelName, delay) : IE_LoadingFadeAsync(levelName, delay, true));
      break;
    case LoadType::LoadingCacheStreamFadeAsync:
      StartSequence(bundle ? IE_LoadingCacheStreamFadeAsync(levelName, delay, true)
                           : IE_LoadingFadeAsync(levelName, delay, true));
      break;
    case LoadType::LoadingCacheStreamFadeInAsync:
      StartSequence(bundle ? IE_LoadingCacheStreamFadeAsync(levelName, delay, false)
                           : IE_LoadingFadeAsync(levelName, delay, false));
      break;
  }
  return true;
}

void MgrLevel::Deallocate() {
  if (game::MgrAudio* audio = App::MgrAudio()) audio->Clear();
  if (game::MgrBundle* bundles = App::MgrBundle()) bundles->Clear(true);
  if (game::MgrTool* tool = App::MgrTool()) tool->Clear();
  if (!m_LevelName.empty()) Event_PreLoad.Raise(m_LevelName);
  engine::UI::DestroyAllWidgets();
  engine::Resources::UnloadUnusedAssets();
}

bool MgrLevel::OpenScenePackage(const std::string& levelName) {
  CloseScenePackage();
  if (m_Stream && !m_Stream->ok) App::LogError(m_Stream->error);
  auto package = m_Stream && m_Stream->ok ? engine::AssetPackage::OpenBytes(levelName, std::move(m_Stream->bytes))
                                          : nullptr;
  if (!package) {
    // The sequence ends here; the old scene stays, already cleaned up.
    ReleaseStream();
    return false;
  }
  m_Package = std::make_shared<PackageSource>(std::move(package));
  engine::Resources::AddSource(m_Package);
  return true;
}

void MgrLevel::CloseScenePackage() {
  if (!m_Package) return;
  // What the scene read from it stays: the scene is already built.
  engine::Resources::RemoveSource(m_Package.get());
  m_Package->package().Close();
  m_Package.reset();
}

void MgrLevel::ReleaseStream() { ReleasePackageFetch(m_Stream); }

Sequence MgrLevel::IE_Default(std::string levelName, float delay) {
  co_await WaitRealSeconds{delay};
  Deallocate();
  engine::SceneManager::Get().LoadScene(levelName);
}

Sequence MgrLevel::IE_FadeAsync(std::string levelName, float delay) {
  co_await WaitRealSeconds{delay};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  Deallocate();
  co_await LoadInBackground(levelName);
  FadeScene::FadeIn();
}

Sequence MgrLevel::IE_StreamAsync(std::string levelName, float delay) {
  m_Stream = StartPackageFetch(SceneURL(levelName));
  std::shared_ptr<PackageFetch> fetch = m_Stream;
  co_await WaitRealSeconds{delay};
  co_await UntilFetched(fetch.get());
  Deallocate();
  if (!OpenScenePackage(levelName)) co_return;
  co_await LoadInBackground(levelName);
  CloseScenePackage();
  ReleaseStream();
}

Sequence MgrLevel::IE_StreamFadeAsync(std::string levelName, float delay) {
  m_Stream = StartPackageFetch(SceneURL(levelName));
  std::shared_ptr<PackageFetch> fetch = m_Stream;
  co_await WaitRealSeconds{delay};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  Deallocate();
  co_await UntilFetched(fetch.get());
  if (!OpenScenePackage(levelName)) co_return;
  co_await LoadInBackground(levelName);
  FadeScene::FadeIn();
  CloseScenePackage();
  ReleaseStream();
}

Sequence MgrLevel::IE_LoadingFadeAsync(std::string levelName, float delay, bool fadeIn) {
  co_await WaitRealSeconds{delay};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  Deallocate();
  co_await LoadInBackground("Loading");
  FadeScene::FadeIn();
  co_await WaitRealSeconds{1.0f};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  co_await LoadInBackground(levelName);
  if (fadeIn) FadeScene::FadeIn();
  engine::Resources::UnloadUnusedAssets();
}

Sequence MgrLevel::IE_LoadingStreamFadeAsync(std::string levelName, float delay) {
  m_Stream = StartPackageFetch(SceneURL(levelName));
  std::shared_ptr<PackageFetch> fetch = m_Stream;
  co_await WaitRealSeconds{delay};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  Deallocate();
  co_await LoadInBackground("Loading");
  FadeScene::FadeIn();
  co_await UntilFetched(fetch.get());
  if (!OpenScenePackage(levelName)) co_return;
  FadeScene::FadeOut();
  co_await LoadInBackground(levelName);
  FadeScene::FadeIn();
  CloseScenePackage();
  ReleaseStream();
}

Sequence MgrLevel::IE_LoadingCacheStreamFadeAsync(std::string levelName, float delay, bool fadeIn) {
  m_Stream = StartCachedPackageFetch(SceneURL(levelName), levelName, 0);
  std::shared_ptr<PackageFetch> fetch = m_Stream;
  co_await WaitRealSeconds{delay};
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  Deallocate();
  co_await LoadInBackground("Loading");
  FadeScene::FadeIn();
  co_await UntilFetched(fetch.get());
  if (!OpenScenePackage(levelName)) co_return;
  // The new scene loads behind "Loading" and waits until the screen is white.
  m_Asy = engine::SceneManager::Get().LoadSceneAsync(levelName);
  m_Asy->allowSceneActivation = false;
  std::shared_ptr<engine::AsyncOperation> asy = m_Asy;
  co_await UntilReadyToActivate(asy.get());
  FadeScene::FadeOut();
  co_await WaitRealSeconds{0.3f};
  asy->allowSceneActivation = true;
  co_await WaitRealSeconds{0.3f};
  m_Asy.reset();
  if (fadeIn) FadeScene::FadeIn();
  CloseScenePackage();
  ReleaseStream();
}

}  // namespace game
