/*
 * Plays a fixed timeline as one sequence begun in Start: five sounds with waits between them, a
 * slide of the logo, then the change to the logo scene. The waits add up to 3.6 seconds before the
 * logo moves and 4.1 before the load is requested.
 */
#include "game/menus/splash_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"

namespace game {

namespace {

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(clip, false, 1, 1);
}

}  // namespace

void SplashScreen::Start() { StartSequence(IE_Splash()); }

engine::Sequence SplashScreen::IE_Splash() {
  PlayOnce("quorvale_idea");
  co_await engine::WaitSeconds{0.7f};
  PlayOnce("quorvale_aha");
  co_await engine::WaitSeconds{0.6f};
  PlayOnce("quorvale_water");
  co_await engine::WaitSeconds{0.5f};
  PlayOnce("quorvale_new_brand");
  co_await engine::WaitSeconds{1.5f};
  PlayOnce("quorvale_end");
  co_await engine::WaitSeconds{0.3f};
  if (engine::GameObject* logo = BrandLogo.Get()) {
    // Only the height changes: the target is 15 units below the present local position.
    engine::Vec3 p = logo->transform().localPosition();
    engine::TweenPosition::Begin(logo, 0.5f, {p.x, p.y - 15, p.z});
  }
  // This wait equals the length of the tween, so the load is requested as the slide ends.
  co_await engine::WaitSeconds{0.5f};
  if (MgrLevel* level = Mgr::Level()) level->Load(kLogoScene, 0.1f, LoadType::StreamAsync);
}

void RegisterSplashScreen(engine::Registry& r) {
  r.Register<SplashScreen>("SplashScreen").Field("BrandLogo", &SplashScreen::BrandLogo);
}

}  // namespace game
