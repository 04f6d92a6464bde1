/*
 * Registers the clip and controller asset kinds, then describes Animator and SkeletonAnimation to
 * the component registry: their fields by member pointer, and one state each computed from the
 * component.
 */
#include "engine/anim/register.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/registry.h"

namespace engine {

void RegisterAnimComponents() {
  // Both asset kinds are registered on every call; the guard below covers only the components.
  RegisterAnimationClipKind();
  RegisterAnimatorControllerKind();
  static bool registered = false;  // the registry would append the fields twice
  if (registered) return;
  registered = true;
  Registry::Instance()
      .Register<Animator, Behaviour>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .State("state", &Animator::currentState);
  Registry::Instance()
      .Register<SkeletonAnimation, Behaviour>("SkeletonAnimation")
      .Field("folder", &SkeletonAnimation::folder)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("startAnimation", &SkeletonAnimation::startAnimation)
      .Field("startLoop", &SkeletonAnimation::startLoop)
      .State("track0", [](const SkeletonAnimation& s) { return s.CurrentAnimation(0); });
}

}  // namespace engine
