#include "engine/gesture/register.h"

#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"

namespace engine {

void RegisterGestureComponents() {
  static bool registered = false;  // the registry would append the fields twice
  if (registered) return;
  registered = true;
  Registry::Instance()
      .Register<FingerGestures, Behaviour>("FingerGestures")
      .Field("dragThreshold", &FingerGestures::dragThreshold);
}

}  // namespace engine
