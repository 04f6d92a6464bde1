/*
 * Passes the engine's one registry through a chain of Register functions, each of which adds
 * component types of the core folder by name. Nothing else happens here and no state is kept, so a
 * type is available by name through this path only if its call is in the chain.
 */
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

// A new core component needs both its header above and a call in this list. RegisterMgrScene stays
// at the head, so that the base type is in the registry before controllers that refer to it.
void RegisterCoreComponents() {
  auto& r = engine::Registry::Instance();
  // Scene controllers name this as their base.
  RegisterMgrScene(r);
  RegisterMgrResource(r);
  // The managers and their helpers.
  RegisterTimedCalls(r);
  RegisterMgrBundle(r);
  RegisterMgrAudio(r);
  RegisterAnimationSounds(r);
  RegisterMgrPrefab(r);
  RegisterMgrLevel(r);
  RegisterHintHand(r);
  RegisterFadeScene(r);
  RegisterSpriteAnimation(r);
  RegisterTestConsole(r);
  RegisterTestConsoleMyDebug(r);
  // Relays and the small behaviours scenes carry.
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
