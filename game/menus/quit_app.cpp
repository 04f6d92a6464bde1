/*
 * Polls the escape key every frame and acts on it as backType_ says: leave the application, open a
 * dialog or load the title scene. While enabled it also listens for the level manager's
 * before-load event and destroys its own object when that fires. The subscription made in OnEnable
 * is dropped in OnDisable.
 */
#include "game/menus/quit_app.h"

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "game/menus/confirm_view.h"
#include "game/menus/menus_util.h"

namespace game {

void QuitApp::OnEnable() {
  MgrLevel* level = Mgr::Level();
  if (!level) return;
  m_Level = level;
  engine::WeakRef<QuitApp> self = this;
  // The handler holds a weak reference, so an event that arrives after the component has gone does
  // nothing. The whole game object is destroyed, with anything else on it.
  m_BeforeLoadToken = level->Event_BeforeLoad.Subscribe([self](const std::string&) {
    if (QuitApp* watcher = self.Get()) engine::Destroy(watcher->gameObject());
  });
}

void QuitApp::OnDisable() {
  // m_Level is the manager that was subscribed to, which is the one that knows the token. A token
  // of 0 means no subscription, so a second disable does nothing.
  if (MgrLevel* level = m_Level.Get(); level && m_BeforeLoadToken) level->Event_BeforeLoad.Unsubscribe(m_BeforeLoadToken);
  m_BeforeLoadToken = 0;
}

void QuitApp::Update() {
  if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
  switch (backType_) {
    case BackType::Quit: engine::Application::Quit(); break;
    case BackType::EXP: OpenConfirmView(); break;
    case BackType::Title:
    case BackType::Default:
      if (MgrLevel* level = Mgr::Level()) level->Load(kTitleScene, 0, LoadType::LoadingCacheStreamFadeAsync);
      break;
  }
}

void QuitApp::OpenConfirmView() {
  // The search comes before the load, so a held key does not fetch the prefab again while the
  // dialog is open.
  if (FindFirstOfType<ConfirmView>()) return;
  auto prefab = engine::Resources::Load<engine::Prefab>(kConfirmView);
  if (!prefab) {
    engine::Log::Warning(std::string("QuitApp: the dialog \"") + kConfirmView + "\" is missing.");
    return;
  }
  engine::UIRoot* root = engine::UIRoot::main();
  // The dialog needs a UI root as its parent, so one is created when the scene has none.
  if (!root) root = engine::UIRoot::Create();
  if (!root) return;
  engine::UI::AddChild(root->gameObject(), prefab.get());
}

void RegisterQuitApp(engine::Registry& r) {
  r.Register<QuitApp>("QuitApp")
      .Enum("_BackType", &QuitApp::backType_, QuitApp::kBackTypeNames);
}

}  // namespace game
