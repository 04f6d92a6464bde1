/*
 * Describes the rope bridge and the trampoline to the component registry, with a range for each
 * numeric field. Their run-time state is read through accessors such as Sag and Throws, not
 * straight from data members.
 */
#include "engine/core/registry.h"
#include "game/props/register.h"
#include "game/props/rope_bridge.h"
#include "game/props/trampoline.h"

namespace game {

void RegisterJungleComponents() {
  auto& r = engine::Registry::Instance();
  // A range bounds one number by itself; Fault gets the whole bridge and can weigh its fields
  // against each other.
  r.Register<RopeBridge>("RopeBridge")
      .Field("_PlankCount", &RopeBridge::plankCount_, {2, 40})
      .Field("_Span", &RopeBridge::span_, {1, 60})
      .Field("_Slack", &RopeBridge::slack_, {1, 1.3f})
      .Field("_PlankMass", &RopeBridge::plankMass_, {10, 5000})
      .Field("_PlankArt", &RopeBridge::plankArt_)
      .Field("_ArtLength", &RopeBridge::artLength_, {0.1f, 10})
      .Field("_PlankOrder", &RopeBridge::plankOrder_, {-1000, 1000})
      .Needs({"_PlankArt"})
      .Check([](const RopeBridge& b) { return b.Fault(); })
      .EnumState("m_State", &RopeBridge::GetState, {{"Still", 0}, {"Carrying", 1}})
      .State("m_Sag", &RopeBridge::Sag)
      .State("m_Knocked", &RopeBridge::PlanksKnocked)
      .State("m_Crossings", &RopeBridge::Crossings);
  // The lower limit of _Rest is the press time itself, so the two stay in step when kPressSeconds
  // changes.
  r.Register<Trampoline>("Trampoline")
      .Field("_Throw", &Trampoline::throw_, {1, 40})
      .Field("_Push", &Trampoline::push_, {0, 20})
      .Field("_Rest", &Trampoline::rest_, {Trampoline::kPressSeconds, 10})
      .Field("_Mat", &Trampoline::mat_)
      .EnumState("m_State", &Trampoline::GetState, {{"Ready", 0}, {"Pressed", 1}, {"Springing", 2}})
      .State("m_Throws", &Trampoline::Throws);
}

}  // namespace game
