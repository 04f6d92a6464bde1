#include "game/menus/ms_logo.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/render/picture_prefetch.h"
#include "game/core/flow_scenes.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"

namespace game {

namespace {

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->Play(clip, false, 1, 1);
}

}  // namespace

void MS_Logo::Start() {
  // The title's pictures and templates are made ready while the logo shows (at least half
  // a second), so that its arrival does not build them all in one frame. A package build
  // reads them from the title's package, which opens only with the change.
  if (const AppSettings* app = Mgr::Settings(); app && app->assetType_ != AssetType::Bundle)
    engine::PicturePrefetch::Get().PrefetchScene(kTitleScene);
  TimedCalls* tool = Mgr::Tool();
  if (!tool) return;
  engine::WeakRef<MS_Logo> self = this;
  // Every call is measured from the first frame; a scene change cancels those still due.
  tool->YieldMethod(0.5f, [self] {
    if (MS_Logo* logo = self.Get()) logo->m_Click = false;
    PlayOnce("truck_select");
  });
  tool->YieldMethod(1.9f, [] { PlayOnce("spary_logo"); });
  tool->YieldMethod(2.6f, [] { PlayOnce("car_jump"); });
  tool->YieldMethod(3.6f, [] { PlayOnce("old_car"); });
  tool->YieldMethod(4.0f, [] { PlayOnce("truck_off"); });
  tool->YieldMethod(5.0f, [self] {
    MS_Logo* logo = self.Get();
    if (!logo || logo->m_Click) return;
    logo->m_Click = true;
    logo->GoToTitle();
  });
}

void MS_Logo::OnClick() {
  if (m_Click) return;
  m_Click = true;
  GoToTitle();
  if (engine::Collider2D* collider = gameObject()->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

void MS_Logo::GoToTitle() {
  if (MgrLevel* level = Mgr::Level()) level->Load(kTitleScene, 0, LoadType::StreamAsync);
}

void RegisterMS_Logo(engine::Registry& r) {
  r.Register<MS_Logo, MgrScene>("MS_Logo").State("m_Click", &MS_Logo::m_Click);
}

}  // namespace game
