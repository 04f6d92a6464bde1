/*
 * Turns the frame's finger touches into UI events. BeginFrame copies each touch it handles from
 * the input tracker into a UITouch record, and ProcessTouch hit-tests it with Raycast and delivers
 * the events through Notify. The record remembers the pressed object and the travel so far, from
 * which drags and clicks are decided. Raycast takes its cameras from the registered roots and the
 * main camera, and ranks the colliders of one camera at a time.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"

namespace engine {

namespace {

enum Phase { kBegan, kMoved, kEnded, kCanceled };

// Calls `call` on every UIEventHandler of the object. Handlers may destroy anything,
// so the receivers are gathered first and re-checked before each call.
template <typename F>
void Notify(GameObject* target, F call) {
  if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
  std::vector<WeakRef<Component>> receivers;
  for (auto& c : target->components())
    if (c->IsAlive() && dynamic_cast<UIEventHandler*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.Get()) call(*dynamic_cast<UIEventHandler*>(c));
}

// Drawing depth of the widgets of a UI hit: the object's own widget, else the deepest below it.
int WidgetDepth(const GameObject* o) {
  if (auto* w = o->GetComponent<UIWidget>()) return w->depth();
  // Stays INT_MIN when no widget is found, so such a hit loses to one with a widget.
  int best = INT_MIN;
  for (UIWidget* w : o->GetComponentsInChildren<UIWidget>()) best = std::max(best, w->depth());
  return best;
}

struct Rank {
  int layer = INT_MIN;
  int order = INT_MIN;
  float distance = 0;  // along the camera's view; nearer wins
  uint64_t age = 0;    // newer wins a full tie
  // The fields decide in order, later ones only on a tie: layer 1 with order 0 is above layer 0
  // with order 50. The INT_MIN defaults put an object without a renderer below those that have
  // one.
  bool Above(const Rank& o) const {
    if (layer != o.layer) return layer > o.layer;
    if (order != o.order) return order > o.order;
    if (distance != o.distance) return distance < o.distance;
    return age > o.age;
  }
};

Rank RankOf(const GameObject* o, const Camera& cam, bool ui) {
  Rank r;
  // Depth along the view direction, not straight-line distance: objects at the same depth tie
  // however far apart they are sideways.
  r.distance = Vec3::Dot(o->transform().position() - cam.transform().position(), cam.transform().forward());
  r.age = o->InstanceId();
  if (ui) {
    r.layer = 0;
    r.order = WidgetDepth(o);
  } else if (auto* renderer = o->GetComponent<Renderer>()) {
    r.layer = SortingLayers::IndexOf(renderer->sortingLayerName);
    r.order = renderer->sortingOrder;
  }
  return r;
}

}  // namespace

UISystem& UISystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<UISystem>()) return *existing;
  InputSystem::Get();  // touches are read after input has taken this frame's events
  UISystem* system = engine.AddSubsystem(std::make_unique<UISystem>());
  // Drag gestures find their target with the toolkit's hit test, UI over world.
  GestureSystem::Get().picker = [](Vec2 screen) { return UI::ObjectUnder(screen); };
  return *system;
}

UISystem* UISystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<UISystem>() : nullptr;
}

UISystem::UISystem() = default;

// Roots are held as raw pointers, so a root must be removed before it is destroyed. Adding one
// twice has no effect.
void UISystem::AddRoot(UIRoot& root) {
  if (std::find(m_roots.begin(), m_roots.end(), &root) == m_roots.end()) m_roots.push_back(&root);
}

void UISystem::RemoveRoot(UIRoot& root) { std::erase(m_roots, &root); }

// The pointer goes into m_touches and holds only until that vector grows or is erased from; look
// the touch up again after running handlers.
UITouch* UISystem::FindTouch(int id) {
  for (auto& t : m_touches)
    if (t.id == id) return &t;
  return nullptr;
}

std::vector<Camera*> UISystem::EventCameras() {
  std::vector<Camera*> cams;
  for (UIRoot* root : m_roots)
    if (Camera* c = root->camera(); c && c->isActiveAndEnabled()) cams.push_back(c);
  // Stable, so cameras of equal depth keep the order in which their roots were added.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
  if (Camera* main = Camera::main(); main && std::find(cams.begin(), cams.end(), main) == cams.end())
    cams.push_back(main);
  return cams;
}

// A mask of -1 has all bits set. Clearing the UI bit makes it differ from -1, so the next frame
// passes that camera over, and masks set to another value are left alone.
void UISystem::KeepUiLayerOffWorldCameras() {
  if (m_roots.empty()) return;
  const int uiBit = 1 << UI::UILayer();
  for (Camera* c : Camera::allCameras())
    if (c->cullingMask == -1) c->cullingMask &= ~uiBit;
}

std::optional<UIHit> UISystem::Raycast(Vec2 screen) {
  const int uiBit = 1 << UI::UILayer();
  for (Camera* cam : EventCameras()) {
    bool uiCamera = std::any_of(m_roots.begin(), m_roots.end(), [&](UIRoot* r) { return r->camera() == cam; });
    int mask = cam->cullingMask & Physics2D::kDefaultRaycastLayers;
    // UI objects can be hit only through a camera that belongs to a root.
    if (!uiCamera) mask &= ~uiBit;
    if (mask == 0) continue;
    Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    m_hits.clear();
    Physics2D::OverlapPointAll(world.xy(), m_hits, mask, /*hitTriggers=*/true);
    GameObject* best = nullptr;
    Rank bestRank;
    for (Collider2D* c : m_hits) {
      GameObject* o = c->gameObject();
      if (!c->IsAlive() || !o->activeInHierarchy()) continue;
      if (UIPanel* panel = UIPanel::FindClipping(o); panel && !panel->IsVisible({world.x, world.y, o->transform().position().z}))
        continue;
      Rank r = RankOf(o, *cam, uiCamera);
      if (!best || r.Above(bestRank)) {
        best = o;
        bestRank = r;
      }
    }
    // The first camera with a hit settles it; the cameras after it are not asked.
    if (best) return UIHit{best, cam, {world.x, world.y, best->transform().position().z}};
  }
  return std::nullopt;
}

// Records of lifted fingers are erased only after the loop, so handlers of the last event can
// still find their touch. m_current is null again once delivery is over.
void UISystem::BeginFrame() {
  KeepUiLayerOffWorldCameras();
  const auto& touches = InputSystem::Get().tracker().touches();
  for (const Touch& touch : touches) {
    int phase;
    switch (touch.phase) {
      case TouchPhase::Began: phase = kBegan; break;
      case TouchPhase::Moved: phase = kMoved; break;
      case TouchPhase::Ended: phase = kEnded; break;
      case TouchPhase::Canceled: phase = kCanceled; break;
      default: continue;
    }
    UITouch* t = FindTouch(touch.fingerId);
    if (!t) {
      if (phase != kBegan) continue;  // went down before the toolkit existed
      m_touches.push_back({});
      t = &m_touches.back();
      t->id = touch.fingerId;
    }
    t->delta = touch.position - t->position;
    // A new record has no earlier position, so the difference above would be the whole screen
    // position.
    if (phase == kBegan) t->delta = {};
    t->position = touch.position;
    ProcessTouch(*t, phase);
  }
  // Touches whose finger is gone (lifted, or cancelled between frames).
  std::erase_if(m_touches, [&](const UITouch& t) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == t.id; });
    return it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
  });
  m_current = nullptr;
}

// Press, drag, release and click go to the object that was under the finger at the start;
// drag-over, drag-out and drop go to the objects it passes. The order after a drag is OnDrop,
// OnDragEnd, OnPress(false), OnClick.
void UISystem::ProcessTouch(UITouch& t, int phase) {
  // The handlers below may push touches: hold the id, not the reference, across them.
  const int id = t.id;
  auto touch = [&]() -> UITouch* { return FindTouch(id); };
  m_current = &t;
  std::optional<UIHit> hit = Raycast(t.position);
  m_currentCamera = hit ? hit->camera : Camera::main();
  if (hit) m_lastHit = hit->point;
  GameObject* under = hit ? hit->object : nullptr;

  if (phase == kBegan) {
    t.totalDelta = {};
    t.farthest = 0;
    t.clickNotification = defaultClickNotification;
    t.dragStarted = false;
    t.current = under;
    t.last = under;
    t.pressed = under;
    t.pressedCamera = m_currentCamera.Get();
    Notify(under, [](UIEventHandler& h) { h.OnPress(true); });
    return;
  }

  t.current = under;
  t.totalDelta += t.delta;
  // Keeps the greatest distance, so moving 30 pixels out and back again still counts as 30 against
  // clickThreshold.
  t.farthest = std::max(t.farthest, t.totalDelta.Length());
  if (phase == kMoved) {
    GameObject* pressed = t.pressed.Get();
    if (!pressed) return;
    Vec2 delta = t.delta;
    if (!t.dragStarted) {
      // Net distance from the press: steps of 5 and then 4 pixels the same way give 9, past the
      // default 8, and the first OnDrag receives all 9.
      if (t.totalDelta.Length() <= dragThreshold) return;
      t.dragStarted = true;
      delta = t.totalDelta;  // the first drag carries the whole way so far
      Notify(pressed, [](UIEventHandler& h) { h.OnDragStart(); });
    }
    if (UITouch* now = touch(); now && now->last.Get() != under) {
      GameObject* previous = now->last.Get();
      now->last = under;
      Notify(previous, [&](UIEventHandler& h) { h.OnDragOut(pressed); });
      Notify(under, [&](UIEventHandler& h) { h.OnDragOver(pressed); });
    }
    Notify(pressed, [&](UIEventHandler& h) { h.OnDrag(delta); });
    if (UITouch* now = touch(); now && now->clickNotification == ClickNotification::BasedOnDelta &&
                                now->farthest > clickThreshold)
      now->clickNotification = ClickNotification::None;
    return;
  }

  // Ended or cancelled.
  GameObject* pressed = t.pressed.Get();
  bool dragged = t.dragStarted;
  // Checked again because the final event's own movement was just added and has not passed through
  // the kMoved branch.
  if (t.clickNotification == ClickNotification::BasedOnDelta && t.farthest > clickThreshold)
    t.clickNotification = ClickNotification::None;
  // A click needs a release over the pressed object; a cancelled touch gives none. This is settled
  // before the handlers run, so SetClickNotification() called from OnDrop, OnDragEnd or
  // OnPress(false) comes too late to stop it.
  bool clicks = phase == kEnded && pressed && under == pressed && t.clickNotification != ClickNotification::None;
  if (dragged && pressed) {
    Notify(under, [&](UIEventHandler& h) { h.OnDrop(pressed); });
    Notify(pressed, [](UIEventHandler& h) { h.OnDragEnd(); });
  }
  Notify(pressed, [](UIEventHandler& h) { h.OnPress(false); });
  if (clicks) Notify(pressed, [](UIEventHandler& h) { h.OnClick(); });
}

namespace UI {

UITouch* currentTouch() {
  UISystem* s = UISystem::Find();
  return s ? s->currentTouch() : nullptr;
}

int currentTouchID() {
  UITouch* t = currentTouch();
  return t ? t->id : -1;
}

Camera* currentCamera() {
  UISystem* s = UISystem::Find();
  Camera* c = s ? s->currentCamera() : nullptr;
  return c ? c : Camera::main();
}

Vec3 lastHit() {
  UISystem* s = UISystem::Find();
  return s ? s->lastHit() : Vec3{};
}

Vec2 currentScreenPosition() {
  UITouch* t = currentTouch();
  return t ? t->position : Input::mousePosition().xy();
}

// Has no effect outside event delivery. The choice lasts for this touch only: the next press
// starts from defaultClickNotification again.
void SetClickNotification(ClickNotification notification) {
  if (UITouch* t = currentTouch()) t->clickNotification = notification;
}

GameObject* ObjectUnder(Vec2 screen) {
  auto hit = UISystem::Get().Raycast(screen);
  return hit ? hit->object : nullptr;
}

int UILayer() { return Engine::Current().NameToLayer("UI"); }

}  // namespace UI

}  // namespace engine
