/*
 * Turns the settings of each collider into Box2D shapes in the frame of its body. A setter stores
 * its value and calls ShapeChanged; BuildShapes later works out corners, centres or outlines in
 * object space with the offset added, maps them through ShapePlacement and appends the shapes to
 * the caller's list. Input that gives no usable shape adds nothing and goes to Refuse, which logs
 * why.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_split.h"

namespace engine {

namespace {

void Refuse(const Collider2D& c, const char* kind, const char* why) {
  // A piece scaled to nothing (a sticker growing back onto its sheet) simply has no
  // shape for a while; only a shape authored without one is worth a warning.
  const Vec3 scale = c.transform().lossyScale();
  // The test is for exactly zero, so a tiny but nonzero scale that leaves no shape still warns.
  if (scale.x == 0 || scale.y == 0) return;
  std::string message = kind;
  message += " on \"";
  message += c.gameObject()->Path();
  message += "\" ";
  message += why;
  message += "; it has no shape";
  Log::Warning(message);
}

// Places the points first, so whether MakeConvexPolygon accepts them depends on their scaled size
// in the body's frame, not on the authored one. On false the list is untouched and the caller
// decides whether to warn.
bool AddPolygon(const ShapePlacement& place, const std::vector<Vec2>& local,
                std::vector<std::unique_ptr<b2Shape>>& out) {
  std::vector<b2Vec2> pts;
  for (const Vec2& v : local) {
    Vec2 b = place.ToBody(v);
    pts.emplace_back(b.x, b.y);
  }
  auto shape = std::make_unique<b2PolygonShape>();
  if (!MakeConvexPolygon(pts, *shape)) return false;
  out.push_back(std::move(shape));
  return true;
}

// The centre goes through the full placement but the radius takes a single factor, so the circle
// stays round under uneven scale: radius 0.5 on an object scaled 2 by 1 becomes 1 in both
// directions.
void AddCircle(const ShapePlacement& place, Vec2 center, float radius, std::vector<std::unique_ptr<b2Shape>>& out) {
  auto shape = std::make_unique<b2CircleShape>();
  Vec2 c = place.ToBody(center);
  shape->m_p.Set(c.x, c.y);
  shape->m_radius = radius * place.radiusScale();
  out.push_back(std::move(shape));
}

// Goes anticlockwise from the lower left: centre (1, 0) and size (2, 4) give (0, -2), (2, -2), (2,
// 2), (0, 2).
std::vector<Vec2> BoxCorners(Vec2 center, Vec2 size) {
  Vec2 h = size / 2;
  return {{center.x - h.x, center.y - h.y}, {center.x + h.x, center.y - h.y},
          {center.x + h.x, center.y + h.y}, {center.x - h.x, center.y + h.y}};
}

}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
  m_size = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const {
  if (!AddPolygon(place, BoxCorners(offset(), m_size), out)) Refuse(*this, "BoxCollider2D", "has no area");
}

void CircleCollider2D::SetRadius(float radius) {
  m_radius = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // Written as a negated "greater than" so that NaN, which fails every comparison, is refused too;
  // an infinite radius would pass it and needs the second test.
  if (!(m_radius * place.radiusScale() > b2_linearSlop) || !std::isfinite(m_radius)) {
    Refuse(*this, "CircleCollider2D", "has no radius");
    return;
  }
  AddCircle(place, offset(), m_radius, out);
}

void CapsuleCollider2D::SetSize(Vec2 size) {
  m_size = size;
  ShapeChanged();
}

// Joins two end circles and a box between them. A vertical size of 1 by 3 gives r = 0.5 and
// straight = 2: circles at 1 above and below the offset and a 1 by 2 box, reaching 1.5 each way.
void CapsuleCollider2D::BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const {
  bool vertical = m_direction == CapsuleDirection2D::Vertical;
  float across = std::fabs(vertical ? m_size.x : m_size.y);
  float along = std::fabs(vertical ? m_size.y : m_size.x);
  if (!(across * place.radiusScale() > 2 * b2_linearSlop) || !std::isfinite(along)) {
    Refuse(*this, "CapsuleCollider2D", "has no width");
    return;
  }
  float r = across / 2;
  float straight = along - across;  // length of the middle part
  // A capsule no longer than it is wide has no middle part and becomes one circle of the larger
  // extent: vertical 2 by 1 gives radius 1.
  if (straight <= 2 * b2_linearSlop) {
    AddCircle(place, offset(), std::max(along, across) / 2, out);
    return;
  }
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  AddCircle(place, offset() + axis * (straight / 2), r, out);
  AddCircle(place, offset() - axis * (straight / 2), r, out);
  Vec2 boxSize = vertical ? Vec2{across, straight} : Vec2{straight, across};
  AddPolygon(place, BoxCorners(offset(), boxSize), out);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<Vec2> outline;
  outline.reserve(m_points.size());
  for (const Vec2& p : m_points) outline.push_back(p + offset());
  std::vector<std::vector<Vec2>> pieces;
  if (!SplitPolygon(outline, pieces)) {
    Refuse(*this, "PolygonCollider2D", "needs a simple outline of at least 3 points with an area");
    return;
  }
  // A piece can still be refused once it is placed; the others are kept, and one warning gives the
  // count.
  size_t skipped = 0;
  for (auto& piece : pieces)
    if (!AddPolygon(place, piece, out)) ++skipped;
  if (skipped > 0) {
    std::string message = "PolygonCollider2D on \"";
    message += gameObject()->Path();
    message += "\": ";
    message += std::to_string(skipped);
    message += " sliver pieces left out";
    Log::Warning(message);
  }
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // Box2D rejects chain points closer than its slop.
  const float weld = 1.5f * b2_linearSlop;
  std::vector<b2Vec2> pts;
  pts.reserve(m_points.size());
  for (const Vec2& p : m_points) {
    Vec2 b = place.ToBody(p + offset());
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    b2Vec2 v(b.x, b.y);
    // Compares with the last point kept, not the previous input point, so short steps add up until
    // they pass the weld distance instead of all being dropped.
    if (pts.empty() || b2Distance(pts.back(), v) > weld) pts.push_back(v);
  }
  if (pts.size() < 2) {
    Refuse(*this, "EdgeCollider2D", "needs two points apart");
    return;
  }
  if (pts.size() == 2) {
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(pts[0], pts[1]);
    out.push_back(std::move(edge));
    return;
  }
  // Chains are one-sided in Box2D; one chain each way makes the line solid from
  // both sides while keeping its smooth rolling across vertices.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) std::reverse(pts.begin(), pts.end());
    size_t n = pts.size();
    // Box2D wants a neighbour beyond each end; these continue the end segments straight on. Points
    // (0, 0) and (1, 0) at the start give (-1, 0).
    b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
    b2Vec2 next = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
    auto chain = std::make_unique<b2ChainShape>();
    // CreateChain copies the points, so reversing pts for the second pass leaves the first chain
    // as it was.
    chain->CreateChain(pts.data(), static_cast<int32>(n), prev, next);
    out.push_back(std::move(chain));
  }
}

}  // namespace engine
