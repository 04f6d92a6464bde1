/*
 * Moves a content object with the finger and settles it after release. Press(true) notes where the
 * content stands and cancels a running spring, Drag moves it and blends each step into a momentum,
 * and Press(false) chooses a page, a spring back into the clip or free drift. LateUpdate plays
 * that choice out in unscaled time, the spring taking precedence over momentum, and ends it
 * through Stopped. UIDragScrollView hands an item's events to the nearest scroll view on or above
 * it.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_widget.h"

namespace engine {

namespace {
// Exponential damping never brings the speed to exactly zero, so drift ends below this.
constexpr float kStopSpeed = 1.0f;     // local units per second
constexpr float kSpringDone = 0.25f;   // local units
}

// The local position at this moment becomes page 0, the origin of all page arithmetic.
void UIScrollView::Awake() {
  UISystem::Get();
  m_start = transform().localPosition();
  m_springTarget = m_start;
}

// The view is 2 × orthographicSize units high: at size 5 and 1000 pixels, one pixel is 0.01 world
// units. Gives zero without a usable camera.
Vec3 UIScrollView::ScreenToLocal(Vec2 screenDelta) const {
  Camera* cam = UI::currentTouch() ? UI::currentCamera() : Camera::ForLayer(gameObject()->layer());
  if (!cam) cam = Camera::main();
  if (!cam || cam->pixelHeight() <= 0) return {};
  float perPixel = 2 * cam->orthographicSize / static_cast<float>(cam->pixelHeight());
  Vec3 world = cam->transform().TransformDirection({screenDelta.x * perPixel, screenDelta.y * perPixel, 0});
  Transform* parent = transform().parent();
  if (!parent) return world;
  Vec3 origin = parent->position();
  // Subtracting two converted points cancels the parent's translation, which must not leak into a
  // delta.
  return parent->InverseTransformPoint(origin + world) - parent->InverseTransformPoint(origin);
}

Vec3 UIScrollView::Constrain(Vec3 offset) const {
  if (movement == Movement::Horizontal) offset.y = 0;
  if (movement == Movement::Vertical) offset.x = 0;
  offset.z = 0;
  return offset;
}

void UIScrollView::MoveRelative(Vec3 offset) {
  offset = Constrain(offset);
  transform().SetLocalPosition(transform().localPosition() + offset);
}

// Only sets the target; LateUpdate moves the content, and not before a held press is released.
void UIScrollView::SpringTo(Vec3 localPosition) {
  m_springTarget = localPosition;
  m_springing = true;
  m_moving = true;
  m_momentum = {};
}

// Moving left or up counts pages upwards: with pageSize.x 400, a shift of -700 gives 1.75, page 2.
// The x axis wins when both are set.
int UIScrollView::currentPage() const {
  Vec3 moved = transform().localPosition() - m_start;
  if (pageSize.x > 0) return static_cast<int>(std::lround(-moved.x / pageSize.x));
  if (pageSize.y > 0) return static_cast<int>(std::lround(moved.y / pageSize.y));
  return 0;
}

// Boxes the content's widgets in panel space. The search starts at the parent, since a panel on
// the content itself would move along with it.
Vec3 UIScrollView::RestrictionOffset() const {
  UIPanel* panel = nullptr;
  if (const GameObject* up = gameObject()->parent()) panel = UIPanel::FindClipping(up);
  if (!panel) return {};
  bool any = false;
  Vec2 lo, hi;
  const Transform& pt = panel->transform();
  for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>()) {
    if (!w->enabled() || !w->HasContent()) continue;
    Vec2 a = w->localMin(), b = w->localMax();
    const Vec3 corners[4] = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}};
    for (const Vec3& c : corners) {
      Vec3 p = pt.InverseTransformPoint(w->transform().TransformPoint(c));
      if (!any) {
        lo = hi = p.xy();
        any = true;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  if (!any) return {};
  // For a clip from -200 to 200 and content from -500 to 100, the right edge falls short, so fix.x
  // is 100.
  Rect clip = panel->clipRect();
  Vec3 fix;
  // Content smaller than the view sits at its left / top; larger content covers it.
  if (hi.x - lo.x <= clip.width)
    fix.x = clip.x - lo.x;
  else if (lo.x > clip.x)
    fix.x = clip.x - lo.x;
  else if (hi.x < clip.xMax())
    fix.x = clip.xMax() - hi.x;
  if (hi.y - lo.y <= clip.height)
    fix.y = clip.yMax() - hi.y;
  else if (hi.y < clip.yMax())
    fix.y = clip.yMax() - hi.y;
  else if (lo.y > clip.y)
    fix.y = clip.y - lo.y;
  Vec3 a = pt.TransformPoint({0, 0, 0}), b = pt.TransformPoint(fix);
  Vec3 local = b - a;
  if (Transform* parent = transform().parent()) local = parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a);
  return Constrain(local);
}

void UIScrollView::Press(bool down) {
  if (!enabled()) return;
  if (down) {
    m_pressed = true;
    m_dragged = false;
    m_springing = false;
    m_momentum = {};
    m_pressStart = transform().localPosition();
    return;
  }
  if (!m_pressed) return;
  m_pressed = false;
  if (m_dragged) onDragFinished.Raise();
  m_momentum = m_momentum * momentumAmount;
  // Set for a plain tap too, so LateUpdate raises onStoppedMoving even when nothing was dragged.
  m_moving = true;
  Vec3 pos = transform().localPosition();
  // Counts from the page at press time, so one release turns at most one page. With length 400 and
  // threshold 0.2, dragging 90 left from page 1 passes 80 and targets m_start.x - 800.
  if (pageSize.x > 0 || pageSize.y > 0) {
    bool horizontal = pageSize.x > 0;
    float length = horizontal ? pageSize.x : pageSize.y;
    float moved = horizontal ? -(pos.x - m_pressStart.x) : (pos.y - m_pressStart.y);
    float startPage = horizontal ? std::round(-(m_pressStart.x - m_start.x) / length)
                                 : std::round((m_pressStart.y - m_start.y) / length);
    float page = startPage;
    if (moved > pageThreshold * length) page += 1;
    if (moved < -pageThreshold * length) page -= 1;
    page = std::max(page, 0.0f);
    Vec3 target = pos;
    if (horizontal)
      target.x = m_start.x - page * length;
    else
      target.y = m_start.y + page * length;
    // RestrictionOffset measures widgets where they stand, so the content visits the target
    // briefly and returns for the spring to start from.
    if (restrictWithinPanel) {
      transform().SetLocalPosition(target);
      target += RestrictionOffset();
      transform().SetLocalPosition(pos);
    }
    SpringTo(target);
    return;
  }
  if (restrictWithinPanel) {
    Vec3 fix = RestrictionOffset();
    if (fix.Length() > 0) SpringTo(pos + fix);
  }
}

void UIScrollView::Drag(Vec2 screenDelta) {
  if (!enabled() || !m_pressed) return;
  if (!m_dragged) {
    m_dragged = true;
    onDragStarted.Raise();
  }
  Vec3 offset = Constrain(ScreenToLocal(screenDelta));
  // Past the edge the content follows the finger at half speed.
  if (restrictWithinPanel && RestrictionOffset().Length() > 0) offset = offset * 0.5f;
  MoveRelative(offset);
  // The floor keeps the division below finite when a frame has no length.
  float dt = std::max(GameTime().unscaledDeltaTime, 1e-3f);
  // Averages old and new speed: 10 units in 0.02 s from rest gives 250 per second, then 375.
  m_momentum = m_momentum * 0.5f + offset * (0.5f / dt);
}

// The flag drops before the event, so a handler can start a new spring.
void UIScrollView::Stopped() {
  m_moving = false;
  onStoppedMoving.Raise();
}

void UIScrollView::LateUpdate() {
  float dt = GameTime().unscaledDeltaTime;
  if (m_pressed) {
    // A finger held still lets the speed die away, so lifting it then flings nothing.
    m_momentum = m_momentum * std::exp(-dampen * 2 * dt);
    return;
  }
  if (!m_moving) return;
  if (m_springing) {
    Vec3 pos = transform().localPosition();
    // The share covered depends on dt, which keeps the pace independent of frame rate: strength 12
    // at 1/60 s closes about 18% of the gap.
    Vec3 next = pos + (m_springTarget - pos) * (1 - std::exp(-springStrength * dt));
    if ((m_springTarget - next).Length() < kSpringDone) {
      next = m_springTarget;
      m_springing = false;
    }
    transform().SetLocalPosition(next);
    if (!m_springing) Stopped();
    return;
  }
  MoveRelative(m_momentum * dt);
  m_momentum = m_momentum * std::exp(-dampen * dt);
  Vec3 fix = restrictWithinPanel ? RestrictionOffset() : Vec3{};
  // Drift that leaves the clip becomes a spring; m_moving stays set, so onStoppedMoving waits for
  // its end.
  if (fix.Length() > 0) {
    SpringTo(transform().localPosition() + fix);
    return;
  }
  if (m_momentum.Length() < kStopSpeed) {
    m_momentum = {};
    Stopped();
  }
}

UIScrollView* UIDragScrollView::Find() const {
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* s = o->GetComponent<UIScrollView>()) return s;
  return nullptr;
}

void UIDragScrollView::OnPress(bool isDown) {
  if (!enabled()) return;
  // A scroll view on the same object receives the event itself; forwarding would apply it twice.
  if (UIScrollView* s = Find(); s && s->gameObject() != gameObject()) s->Press(isDown);
}

void UIDragScrollView::OnDrag(Vec2 delta) {
  if (!enabled()) return;
  if (UIScrollView* s = Find(); s && s->gameObject() != gameObject()) s->Drag(delta);
}

}  // namespace engine
