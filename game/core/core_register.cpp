#include "game/core/core_register.h"

#include "engine/core/registry.h"
#include "game/core/ae_audio.h"
#include "game/core/fade_scene.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_prefab.h"
#include "game/core/mgr_tool.h"

namespace game {

void RegisterManagerComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<MgrTool>("MgrTool")
      .State("m_RMPool", [](const MgrTool& t) { return static_cast<int>(t.m_RMPool.size()); })
      .State("_TempTime", &MgrTool::_TempTime);
  r.Register<MgrBundle>("MgrBundle")
      .State("m_URL", &MgrBundle::m_URL)
      .State("m_Bundlers", [](const MgrBundle& b) { return static_cast<int>(b.m_Bundlers.size()); });
  r.Register<MgrAudio>("MgrAudio")
      .State("m_Audios", [](const MgrAudio& a) { return static_cast<int>(a.m_Audios.size()); })
      .State("m_DontDestroyAudios", [](const MgrAudio& a) { return static_cast<int>(a.m_DontDestroyAudios.size()); });
  r.Register<AE_Audio>("AE_Audio");
  r.Register<MgrPrefab>("MgrPrefab");
  r.Register<MgrLevel>("MgrLevel")
      .State("m_Loading", &MgrLevel::m_Loading)
      .State("m_LevelName", &MgrLevel::m_LevelName)
      .State("m_URL", &MgrLevel::m_URL);
  r.Register<FadeScene>("FadeScene")
      .State("alpha", [](const FadeScene& f) { return f.m_Color.a; })
      .State("m_Dir", &FadeScene::m_Dir);
}

}  // namespace game
