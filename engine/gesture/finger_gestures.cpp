/*
 * Turns the tracker's touches into finger-down and finger-up events, and into drags sent to the
 * object first touched. FingerGestures behaviours report their life cycle through Track, and
 * BeginFrame goes by the lists that result: with none enabled it refreshes m_fingers, drops its
 * tracks and stops. Otherwise a touch that begins opens a FingerTrack, its movement feeds Deliver,
 * and Ended or Canceled closes it. InputSystem must have run earlier in the frame, since its
 * touches are the input here.
 */
#include "engine/gesture/finger_gestures.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"

namespace engine {

FingerGestures* FingerGestures::instance() {
  GestureSystem* system = GestureSystem::Find();
  return system ? system->firstInstance() : nullptr;
}

void FingerGestures::Awake() { GestureSystem::Get().Track(*this, true, false); }
void FingerGestures::OnEnable() { GestureSystem::Get().Track(*this, true, true); }
// Find, not Get: at teardown there may be no current engine, and Get would add a system just to
// take a pointer out of it.
void FingerGestures::OnDisable() {
  if (auto* s = GestureSystem::Find()) s->Track(*this, true, false);
}
void FingerGestures::OnDestroy() {
  if (auto* s = GestureSystem::Find()) s->Track(*this, false, false);
}

// Sets membership in both lists; repeating a call adds nothing twice. Awake puts g in m_all,
// OnEnable in both, OnDisable takes it out of m_active, OnDestroy out of both. The lists hold raw
// pointers, so that last call keeps them from dangling.
void GestureSystem::Track(FingerGestures& g, bool exists, bool active) {
  auto set = [&g](std::vector<FingerGestures*>& list, bool in) {
    bool has = std::find(list.begin(), list.end(), &g) != list.end();
    if (in && !has) list.push_back(&g);
    if (!in && has) std::erase(list, &g);
  };
  set(m_all, exists);
  set(m_active, exists && active);
}

GestureSystem& GestureSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<GestureSystem>()) return *existing;
  InputSystem::Get();  // fingers are read after input has taken this frame's events
  return *engine.AddSubsystem(std::make_unique<GestureSystem>());
}

GestureSystem* GestureSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<GestureSystem>() : nullptr;
}

// A picker replaces the camera search entirely, even when it returns null. Otherwise the first
// camera with a collider at the point wins, counting only layers in both its culling mask and the
// default raycast layers.
GameObject* GestureSystem::Pick(Vec2 screen) const {
  if (picker) return picker(screen);
  std::vector<Camera*> cams = Camera::allCameras();
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    Vec3 world = (*it)->ScreenToWorldPoint({screen.x, screen.y, 0});
    int mask = (*it)->cullingMask & Physics2D::kDefaultRaycastLayers;
    if (Collider2D* c = Physics2D::OverlapPoint(world.xy(), mask, /*hitTriggers=*/true)) return c->gameObject();
  }
  return nullptr;
}

void GestureSystem::Deliver(const DragGesture& g) {
  GameObject* target = g.selection.Get();
  if (!target || !target->activeInHierarchy()) return;
  // Gathered as weak references first: a handler may add or destroy components, which would upset
  // a loop over the live list.
  std::vector<WeakRef<Component>> receivers;
  for (auto& c : target->components())
    if (c->IsAlive() && dynamic_cast<DragGestureHandler*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.Get()) dynamic_cast<DragGestureHandler*>(c)->OnDragGesture(g);
}

void GestureSystem::BeginFrame() {
  const auto& touches = InputSystem::Get().tracker().touches();
  m_fingers.clear();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    const FingerTrack* track = nullptr;
    for (auto& k : m_tracks)
      if (k.finger == t.fingerId) track = &k;
    // A finger without a track reports its present position as its start, so while nothing is
    // delivered the start follows the finger.
    m_fingers.push_back({t.fingerId, t.position, track ? track->start : t.position});
  }

  if (!delivering()) {
    // Switched off: forget what was going on, so nothing half-done arrives later.
    m_tracks.clear();
    return;
  }
  const double now = Engine::Current().time.unscaledTime;
  const float threshold = FingerGestures::instance() ? FingerGestures::instance()->dragThreshold : 8.0f;
  for (const Touch& t : touches) {
    auto it = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const FingerTrack& k) { return k.finger == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      if (it != m_tracks.end()) m_tracks.erase(it);
      // The object is picked once, here, so the whole drag goes to it even after the finger has
      // left it.
      m_tracks.push_back({t.fingerId, t.position, t.position, now, Pick(t.position), false});
      FingerEvent e{t.fingerId, t.position, t.position, 0, m_tracks.back().selection};
      fingerDown.Raise(e);
      continue;
    }
    if (it == m_tracks.end()) continue;  // went down while the library was off
    FingerTrack& k = *it;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Vec2 total = t.position - k.start;
      // Strictly more than the threshold: at 8, a move of (6, 5) is about 7.8 long and waits,
      // while (6, 6) is about 8.5 and starts the drag. k.last still holds the down position then,
      // so the Started delta covers the whole way and the deltas add up to totalMove.
      if (!k.dragging && total.Length() > threshold) {
        k.dragging = true;
        Deliver({GesturePhase::Started, k.finger, t.position, k.start, t.position - k.last, total, k.selection});
        k.last = t.position;
      } else if (k.dragging && t.position != k.last) {
        Deliver({GesturePhase::Updated, k.finger, t.position, k.start, t.position - k.last, total, k.selection});
        k.last = t.position;
      }
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Handlers may have switched the library off and cleared the tracks.
      auto again = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const FingerTrack& x) { return x.finger == t.fingerId; });
      if (again == m_tracks.end()) continue;
      FingerTrack done = *again;
      m_tracks.erase(again);
      // Any last movement went out just above, so Ended carries a zero delta. A canceled touch
      // ends the same way, and fingerUp follows with or without a drag.
      if (done.dragging)
        Deliver({GesturePhase::Ended, done.finger, t.position, done.start, {}, t.position - done.start, done.selection});
      FingerEvent e{done.finger, t.position, done.start, static_cast<float>(now - done.downTime), done.selection};
      fingerUp.Raise(e);
    }
  }
}

namespace Gestures {

const std::vector<Finger>& fingers() { return GestureSystem::Get().fingers(); }
int fingerCount() { return static_cast<int>(fingers().size()); }
Event<const FingerEvent&>& fingerDown() { return GestureSystem::Get().fingerDown; }
Event<const FingerEvent&>& fingerUp() { return GestureSystem::Get().fingerUp; }

void SetEnabled(bool on) {
  if (FingerGestures* g = FingerGestures::instance()) g->SetEnabled(on);
}

bool enabled() {
  FingerGestures* g = FingerGestures::instance();
  return g && g->isActiveAndEnabled();
}

}  // namespace Gestures

}  // namespace engine
