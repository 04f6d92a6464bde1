/*
 * Places a widget's quad and draws it. Size, pivot and object placement give four corners, which
 * Submit turns into pixels and pairs with the texture coordinates from uvRect(). If a clipping
 * panel applies to the widget, ScreenClipRect works out its pixel rectangle and SubmitClippedQuad
 * cuts the quad to it, texture coordinates included, before the triangles join the draw list. The
 * alpha drawn is the widget's own times that of its panel.
 */
#include "engine/ui/ui_widget.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UIWidget::Awake() {
  Renderer::Awake();
  UISystem::Get();
}

float UIWidget::finalAlpha() const {
  float a = color.a;
  if (UIPanel* panel = UIPanel::Find(gameObject())) a *= panel->finalAlpha();
  return a;
}

// Writes the size once; it does not follow a later change of picture. A uv width of 0.25 on a
// 256-pixel texture gives 64.
void UIWidget::MakePixelPerfect() {
  auto texture = mainTexture();
  if (!texture) return;
  Rect uv = uvRect();
  width = uv.width * texture->width();
  height = uv.height * texture->height();
}

// The pivot is the local origin: a 100 by 40 widget with pivot (0.5, 1) spans (-50, -40) to (50,
// 0).
Vec2 UIWidget::localMin() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 UIWidget::localMax() const {
  Vec2 s = size();
  return {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
}

// All four corners are needed because a rotated widget may have its extremes at any of them.
Bounds UIWidget::bounds() const {
  ObjectPlacement at = ObjectPlacement::Of(transform());
  Vec2 lo = localMin(), hi = localMax();
  Bounds b = Bounds::Around(at.Apply({lo.x, lo.y, 0}));
  b.Encapsulate(at.Apply({hi.x, lo.y, 0}));
  b.Encapsulate(at.Apply({hi.x, hi.y, 0}));
  b.Encapsulate(at.Apply({lo.x, hi.y, 0}));
  return b;
}

bool UIWidget::HasContent() const {
  if (!mainTexture()) return false;
  Vec2 s = size();
  return s.x > 0 && s.y > 0;
}

void UIWidget::Submit(DrawList& list, const CameraView& view) const {
  auto texture = mainTexture();
  if (!texture) return;
  float a = finalAlpha();
  if (a <= 0) return;
  SDL_Texture* gpu = texture->GpuTexture(list.context());
  if (!gpu) return;
  ObjectPlacement at = ObjectPlacement::Of(transform());
  Vec2 lo = localMin(), hi = localMax();
  // Goes around the outline from (lo.x, lo.y). The uv array below must keep the same order, or the
  // picture would be twisted on the quad.
  SDL_FPoint corners[4] = {view.ToPixel(at.Apply({lo.x, lo.y, 0})), view.ToPixel(at.Apply({hi.x, lo.y, 0})),
                           view.ToPixel(at.Apply({hi.x, hi.y, 0})), view.ToPixel(at.Apply({lo.x, hi.y, 0}))};
  Rect r = uvRect();
  const float vBottom = GpuV(r.y), vTop = GpuV(r.yMax());
  const SDL_FPoint uv[4] = {{r.x, vBottom}, {r.xMax(), vBottom}, {r.xMax(), vTop}, {r.x, vTop}};
  Color c = color;
  c.a = a;
  SDL_FRect clip;
  const SDL_FRect* clipPtr = nullptr;
  if (UIPanel* panel = UIPanel::FindClipping(gameObject())) {
    clip = ScreenClipRect(*panel, view);
    clipPtr = &clip;
  }
  SubmitClippedQuad(list, gpu, corners, uv, ToSdlColor(c), clipPtr);
}

// The box around the panel's four corners in pixels, so a rotated panel clips to its enclosing
// upright rectangle and not to its slanted edges.
SDL_FRect ScreenClipRect(const UIPanel& panel, const CameraView& view) {
  ObjectPlacement at = ObjectPlacement::Of(panel.transform());
  Rect r = panel.clipRect();
  SDL_FPoint p[4] = {view.ToPixel(at.Apply({r.x, r.y, 0})), view.ToPixel(at.Apply({r.xMax(), r.y, 0})),
                     view.ToPixel(at.Apply({r.xMax(), r.yMax(), 0})), view.ToPixel(at.Apply({r.x, r.yMax(), 0}))};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  SDL_FRect out{x0, y0, x1 - x0, y1 - y0};
  // An outer clipping panel narrows the rectangle further.
  const GameObject* up = panel.gameObject()->parent();
  if (UIPanel* outer = up ? UIPanel::FindClipping(up) : nullptr) {
    SDL_FRect o = ScreenClipRect(*outer, view);
    float nx0 = std::max(out.x, o.x), ny0 = std::max(out.y, o.y);
    float nx1 = std::min(out.x + out.w, o.x + o.w), ny1 = std::min(out.y + out.h, o.y + o.h);
    // The overlap of both: 0..100 with an outer 60..200 leaves x 60 and width 40. Disjoint
    // rectangles give a zero width or height, not a negative one.
    out = {nx0, ny0, std::max(0.0f, nx1 - nx0), std::max(0.0f, ny1 - ny0)};
  }
  return out;
}

namespace {

struct ClipVertex {
  float x, y, u, v;
};

// One edge of Sutherland-Hodgman: keeps the side where inside(p) holds.
template <typename Inside, typename Cross>
void ClipEdge(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch, Inside inside, Cross cross) {
  scratch.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const ClipVertex& a = poly[i];
    const ClipVertex& b = poly[(i + 1) % poly.size()];
    bool ina = inside(a), inb = inside(b);
    if (ina) scratch.push_back(a);
    // The edge crosses the limit, so a vertex is added there with its texture coordinates
    // interpolated. The ends lie on different sides, which keeps the divisor in cross from being
    // zero: from x 10 to 30 with a limit of 15, t is 5 / 20 = 0.25.
    if (ina != inb) {
      float t = cross(a, b);
      scratch.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
    }
  }
  poly.swap(scratch);
}

}  // namespace

void SubmitClippedQuad(DrawList& list, SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color color, const SDL_FRect* clip) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (!clip) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, uv[i]};
    list.Add(texture, v, kQuad);
    return;
  }
  std::vector<ClipVertex> poly, scratch;
  // A convex quad gains at most one vertex from each of the four cuts, hence 8.
  poly.reserve(8);
  scratch.reserve(8);
  for (int i = 0; i < 4; ++i) poly.push_back({corners[i].x, corners[i].y, uv[i].x, uv[i].y});
  const float x0 = clip->x, x1 = clip->x + clip->w, y0 = clip->y, y1 = clip->y + clip->h;
  ClipEdge(poly, scratch, [&](const ClipVertex& p) { return p.x >= x0; },
           [&](const ClipVertex& a, const ClipVertex& b) { return (x0 - a.x) / (b.x - a.x); });
  ClipEdge(poly, scratch, [&](const ClipVertex& p) { return p.x <= x1; },
           [&](const ClipVertex& a, const ClipVertex& b) { return (x1 - a.x) / (b.x - a.x); });
  ClipEdge(poly, scratch, [&](const ClipVertex& p) { return p.y >= y0; },
           [&](const ClipVertex& a, const ClipVertex& b) { return (y0 - a.y) / (b.y - a.y); });
  ClipEdge(poly, scratch, [&](const ClipVertex& p) { return p.y <= y1; },
           [&](const ClipVertex& a, const ClipVertex& b) { return (y1 - a.y) / (b.y - a.y); });
  // Too few vertices for a triangle, as when the quad lies wholly outside.
  if (poly.size() < 3) return;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (auto& p : poly) verts.push_back({{p.x, p.y}, color, {p.u, p.v}});
  // A fan from vertex 0, which works because cutting a convex quad leaves it convex: five vertices
  // give 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  list.Add(texture, verts, indices);
}

}  // namespace engine
