#include "game/core/core_register.h"

#include "engine/core/registry.h"
#include "game/core/animation_sounds.h"
#include "game/core/animator_while_visible.h"
#include "game/core/contact_relay.h"
#include "game/core/corner_buttons.h"
#include "game/core/custom_shader.h"
#include "game/core/design_resolution.h"
#include "game/core/fade_scene.h"
#include "game/core/hint_hand.h"
#include "game/core/inert_behaviours.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_bundle.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_prefab.h"
#include "game/core/mgr_resource.h"
#include "game/core/mgr_scene.h"
#include "game/core/sprite_animation.h"
#include "game/core/test_console.h"
#include "game/core/timed_calls.h"
#include "game/core/visibility_relay.h"
#include "game/core/visible_range.h"

namespace game {

void RegisterManagerComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<TimedCalls>("MgrTool")
      .State("m_RMPool", [](const TimedCalls& t) { return static_cast<int>(t.m_RMPool.size()); })
      .State("_TempTime", &TimedCalls::tempTime_);
  r.Register<MgrBundle>("MgrBundle")
      .State("m_URL", &MgrBundle::m_URL)
      .State("m_Bundlers", [](const MgrBundle& b) { return static_cast<int>(b.m_Bundlers.size()); });
  r.Register<MgrAudio>("MgrAudio")
      .State("m_Audios", [](const MgrAudio& a) { return static_cast<int>(a.m_Audios.size()); })
      .State("m_DontDestroyAudios", [](const MgrAudio& a) { return static_cast<int>(a.m_DontDestroyAudios.size()); });
  r.Register<AnimationSounds>("AE_Audio");
  r.Register<MgrPrefab>("MgrPrefab");
  r.Register<MgrLevel>("MgrLevel")
      .State("m_Loading", &MgrLevel::m_Loading)
      .State("m_LevelName", &MgrLevel::m_LevelName)
      .State("m_URL", &MgrLevel::m_URL);
  RegisterHintHand();
  r.Register<FadeScene>("FadeScene")
      .State("alpha", [](const FadeScene& f) { return f.m_Color.a; })
      .State("m_Dir", &FadeScene::m_Dir);
  r.Register<SpriteAnimation>("SpriteAnimation")
      .Field("m_Delay", &SpriteAnimation::m_Delay)
      .Field("m_Prefix", &SpriteAnimation::m_Prefix)
      .Field("m_Loop", &SpriteAnimation::m_Loop)
      .Field("m_AutoPlay", &SpriteAnimation::m_AutoPlay)
      .Field("m_StartHide", &SpriteAnimation::m_StartHide)
      .Field("m_PixelPerfect", &SpriteAnimation::m_PixelPerfect)
      .Enum("m_LastFrameType", &SpriteAnimation::m_LastFrameType, {{"Null", 0}, {"Empty", 1}, {"FirstFrame", 2}})
      .Field("m_DefaultDelta", &SpriteAnimation::m_DefaultDelta)
      .Field("m_StartFrame", &SpriteAnimation::m_StartFrame)
      .Field("m_FixedDeltas", &SpriteAnimation::m_FixedDeltas)
      .State("_Active", &SpriteAnimation::active_)
      .State("_Index", &SpriteAnimation::index_)
      .State("_TempDelta", &SpriteAnimation::tempDelta_)
      .State("_IsForward", &SpriteAnimation::isForward_)
      .State("m_IsHide", &SpriteAnimation::m_IsHide);
  r.Register<TestConsole>("TestConsole")
      .Field("isError", &TestConsole::isError)
      .Field("isLog", &TestConsole::isLog)
      .Field("isWarning", &TestConsole::isWarning)
      .Field("isException", &TestConsole::isException)
      .State("output", &TestConsole::output)
      .State("stack", &TestConsole::stack);
  r.Register<TestConsoleMyDebug>("TestConsole.MyDebug")
      .State("entries", [](const TestConsoleMyDebug&) { return static_cast<int>(TestConsoleMyDebug::names.size()); });
}

void RegisterCoreComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<MgrScene>("MgrScene");
  r.Register<MgrResource>("MgrResource");
  RegisterManagerComponents();
  RegisterCollider2DEvent(r);
  RegisterVisibleEvent(r);
  RegisterVisibleRange(r);
  RegisterAutoAnimatorEnable(r);
  RegisterDetection(r);
  RegisterApplyCustomShader(r);
  RegisterShowResolution(r);
  RegisterInertBehaviours(r);
}

}  // namespace game
