/*
 * Starts the looping music of the adventure selection and registers the scene's controller, with
 * its choice flag as readable state.
 */
#include "game/menus/adventure_choice.h"

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"

namespace game {

void AdventureChoice::Start() {
  // Volume and music flag are set on the source that Play returns, so without one both are
  // skipped.
  if (MgrAudio* audio = Mgr::Audio())
    if (engine::AudioSource* music = audio->Play("90_loop4_kids-having-a-good-time_0014", true, 1, 1)) {
      music->volume = 0.2f;
      music->music = true;
    }
}

void RegisterAdventureChoice(engine::Registry& r) {
  r.Register<AdventureChoice, MgrScene>("MS_SE").State("_isCanOnClick", &AdventureChoice::canChoose_);
}

}  // namespace game
