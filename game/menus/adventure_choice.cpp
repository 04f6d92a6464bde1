#include "game/menus/adventure_choice.h"

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/menus/grid.h"
#include "game/menus/points.h"

namespace game {

void AdventureChoice::Start() {
  if (Grid* grid = grid_.Get()) {
    grid->Setup();
    if (Points* points = points_.Get()) points->Init(grid->PageCount(), grid->GetCurrentPage());
  }
  if (MgrAudio* audio = Mgr::Audio())
    if (engine::AudioSource* music = audio->Play("90_loop4_kids-having-a-good-time_0014", true, 1, 1)) {
      music->volume = 0.2f;
      music->music = true;
    }
}

void RegisterAdventureChoice(engine::Registry& r) {
  r.Register<AdventureChoice, MgrScene>("MS_SE")
      .Field("_Grid", &AdventureChoice::grid_)
      .Field("_Points", &AdventureChoice::points_)
      .State("_isCanOnClick", &AdventureChoice::canChoose_);
}

}  // namespace game
