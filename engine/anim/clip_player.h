// Plays one clip on an object tree: keeps the play time, poses the animated
// objects and fires the clip's events.
//
// Events fire once per pass when the play time reaches them: a frame step that
// jumps over an event's time still fires it, and a looping clip fires each event
// once per loop (several loops in one step fire several times, up to a bound).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"
#include "engine/tween/field_ref.h"

namespace engine {

class GameObject;

class ClipPlayer final {
 public:
  // Returns false to stop firing the rest (the owner changed what it plays or is gone).
  using EventSink = std::function<bool(const AnimEvent&)>;

  void Begin(std::shared_ptr<AnimationClip> clip, bool loop, double startTime = 0);
  void Clear();

  bool active() const { return m_clip != nullptr; }
  const std::shared_ptr<AnimationClip>& clip() const { return m_clip; }
  bool loop() const { return m_loop; }
  // Clip seconds since the start, counting every loop.
  double time() const { return m_time; }
  double length() const { return m_clip ? m_clip->length : 0; }
  // Time in clip lengths (1 = the end of the first pass).
  double normalizedTime() const;
  // A non-looping clip that has reached its end.
  bool finished() const;

  // Fires the events at the start time; the first call after Begin.
  bool FireStart(const EventSink& sink);
  // Moves on by `seconds` of clip time, firing the events passed; false when the sink stopped it.
  bool Advance(double seconds, const EventSink& sink);
  // Poses the objects under `root` for the current time.
  void Apply(GameObject* root);

 private:
  struct Binding {
    WeakRef<GameObject> target;
    FieldRef field;
    int lastKey = -1;  // stepped values are written only when they change
    bool missing = false;
  };
  bool Fire(double from, double to, bool includeFrom, const EventSink& sink);
  GameObject* Resolve(size_t curve, GameObject* root);

  std::shared_ptr<AnimationClip> m_clip;
  bool m_loop = false;
  double m_time = 0;
  std::vector<Binding> m_bindings;
};

}  // namespace engine
