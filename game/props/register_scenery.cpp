/*
 * Describes the scenery that answers the car or a tap, and the scenery that moves by itself, to
 * the component registry. Plain members are bound directly; where a member is a component or a
 * container that should not be shown whole, a small lambda reduces it to an object reference, a
 * flag or a count. Those lambdas run when the state is read, so they must cope with members that
 * are still empty.
 */
#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/drive/ms_exp.h"
#include "game/props/box.h"
#include "game/props/bubble.h"
#include "game/props/coin.h"
#include "game/props/curtain.h"
#include "game/props/dandelion.h"
#include "game/props/drifting_cloud.h"
#include "game/props/firework.h"
#include "game/props/fish.h"
#include "game/props/mushroom.h"
#include "game/props/register.h"
#include "game/props/tap_answer.h"
#include "game/props/tether.h"
#include "game/props/updraft.h"
#include "game/props/windmill.h"

namespace game {

namespace {

// Takes the prop itself and so is called inside a lambda for each type. It works for props with an
// accessible m_MgrScene, and gives an empty reference while that is not set.
template <typename T>
engine::WeakRef<engine::GameObject> SceneOf(const T& prop) {
  return engine::WeakRef<engine::GameObject>(prop.m_MgrScene ? prop.m_MgrScene->gameObject() : nullptr);
}

}  // namespace

void RegisterSceneryComponents() {
  auto& r = engine::Registry::Instance();
  // _Items is not needed: a mushroom without items still bounces its top and closes again.
  r.Register<Mushroom>("Mushroom")
      .Field("_Items", &Mushroom::items_)
      .Field("_Land", &Mushroom::land_)
      .Needs({"_Land"})
      .State("m_StartPos", &Mushroom::m_StartPos)
      .State("m_IsOpen", &Mushroom::m_IsOpen)
      .State("m_LandPos", &Mushroom::m_LandPos);
  // The animator is shown as a flag that tells whether it is enabled. A dandelion without one
  // reads false too, so false alone does not prove that an animator is there.
  r.Register<Dandelion>("Dandelion")
      .Field("_EnterTri", &Dandelion::enterTri_)
      .Needs({"_EnterTri"})
      .State("m_MgrScene", [](const Dandelion& d) { return SceneOf(d); })
      .State("m_Animator", [](const Dandelion& d) { return d.m_Animator ? d.m_Animator->enabled() : false; })
      .State("m_CanFly", &Dandelion::m_CanFly);
  r.Register<Bubble>("Bubble")
      .Field("_Delay", &Bubble::delay_, {0, 60})
      .State("m_MgrScene", [](const Bubble& b) { return SceneOf(b); })
      .State("m_Animator", [](const Bubble& b) { return b.m_Animator ? b.m_Animator->enabled() : false; })
      .State("m_StartPos", &Bubble::m_StartPos);
  r.Register<Coin>("Coin").Field("_Money", &Coin::money_).Needs({"_Money"});
  r.Register<Box>("Box")
      .Field("_IsBox", &Box::isBox_)
      .State("m_MgrScene", [](const Box& b) { return SceneOf(b); })
      .State("m_Knocks", &Box::m_Knocks);
  // Only the number of particles is shown, turned from the unsigned size into an int.
  r.Register<Firework>("Firework")
      .State("m_Particles", [](const Firework& f) { return static_cast<int>(f.m_Particles.size()); })
      .State("m_MgrScene", [](const Firework& f) { return SceneOf(f); });
  r.Register<Windmill>("Windmill");
  r.Register<Updraft>("Updraft")
      .State("m_FloatingBody",
             [](const Updraft& u) {
               // Empty while nothing floats in the updraft, hence the test before the body is
               // asked for its object.
               return engine::WeakRef<engine::GameObject>(u.m_FloatingBody ? u.m_FloatingBody->gameObject() : nullptr);
             })
      .State("m_MgrScene", [](const Updraft& u) { return SceneOf(u); });
  r.Register<Curtain>("Curtain").Field("_Alpha", &Curtain::alpha_).Needs({"_Alpha"});
  // _TargetPos is state in spite of the leading underscore that elsewhere marks a field, so it is
  // read and not filled in.
  r.Register<Fish>("Fish")
      .Field("_MaxRange", &Fish::maxRange_, {-1000, 1000})
      .Field("_MinRange", &Fish::minRange_, {-1000, 1000})
      .Field("_Children", &Fish::children_)
      .Field("_IsMother", &Fish::isMother_)
      .State("_TargetPos", &Fish::targetPos_)
      .State("m_StartPos", &Fish::m_StartPos)
      .State("m_Rate", &Fish::m_Rate);
  r.Register<ChildFish>("ChildFish").State("m_Rate", &ChildFish::m_Rate).State("m_StartDis", &ChildFish::m_StartDis);
  // The camera, height and hide flag are state like the speed; only the width and the two speed
  // limits are set from outside.
  r.Register<DriftingCloud>("DriftingCloud")
      .Field("_MoveWidth", &DriftingCloud::moveWidth_, {0, 10000})
      .Field("_MinSpeed", &DriftingCloud::minSpeed_, {0, 100})
      .Field("_MaxSpeed", &DriftingCloud::maxSpeed_, {0, 100})
      .State("m_Speed", &DriftingCloud::m_Speed)
      .State("m_Camera", &DriftingCloud::m_Camera)
      .State("m_Y", &DriftingCloud::m_Y)
      .State("m_HideFlag", &DriftingCloud::m_HideFlag);
  // The numbers must match the enum of the answers, so a new answer needs its entry here: 0 reads
  // as Spin, 7 as Message.
  r.Register<TapAnswer>("TapAnswer")
      .Enum("_Answer", &TapAnswer::answer_,
            {{"Spin", 0}, {"Shake", 1}, {"Bounce", 2}, {"Wobble", 3}, {"Puff", 4}, {"Turn", 5}, {"Hop", 6}, {"Message", 7}})
      .Field("_Moves", &TapAnswer::moves_)
      .Field("_Message", &TapAnswer::message_)
      .Field("_Clip", &TapAnswer::clip_)
      .State("m_Taps", &TapAnswer::m_Taps)
      .State("m_Answering", &TapAnswer::m_Answering);
  r.Register<Tether>("Tether").Field("_Tethers", &Tether::tethers_).Needs({"_Tethers"});
  // Names Tether as its second type and lists no fields of its own.
  r.Register<BallTether, Tether>("BallTether");
}

}  // namespace game
