#include "engine/physics/polygon_split.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinArea = 1e-5f;

double Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}
double Cross(Vec2 o, Vec2 a, Vec2 b) {
  return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

double SignedArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return a / 2;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

bool MakeConvexPolygon(const std::vector<b2Vec2>& points, b2PolygonShape& out) {
  // Weld points closer than Box2D tolerates, then take the hull (monotone chain).
  std::vector<b2Vec2> unique;
  for (const b2Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    bool near = false;
    for (const b2Vec2& u : unique)
      if (b2DistanceSquared(p, u) < b2_linearSlop * b2_linearSlop) near = true;
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3 || unique.size() > b2_maxPolygonVertices) return false;
  std::sort(unique.begin(), unique.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> hull(2 * unique.size());
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) return false;
  double area = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) area += Cross(hull[0], hull[i], hull[i + 1]) / 2;
  if (area < kMinArea) return false;
  // Nearly straight corners would be dropped by Box2D's own hull; keep only clear ones.
  for (size_t i = 0; i < hull.size(); ++i) {
    b2Vec2 a = hull[(i + hull.size() - 1) % hull.size()], b = hull[i], c = hull[(i + 1) % hull.size()];
    if (Cross(a, b, c) <= 1e-9) return false;
  }
  out.Set(hull.data(), static_cast<int32>(hull.size()));
  return true;
}

bool SplitPolygon(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces) {
  std::vector<Vec2> p;
  for (const Vec2& v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    if (p.empty() || Vec2::Distance(p.back(), v) > b2_linearSlop) p.push_back(v);
  }
  while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= b2_linearSlop) p.pop_back();
  if (p.size() < 3) return false;
  double area = SignedArea(p);
  if (std::fabs(area) < kMinArea) return false;
  if (area < 0) std::reverse(p.begin(), p.end());
  const size_t n = p.size();

  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) convex = false;
  if (convex) {
    if (n <= b2_maxPolygonVertices) {
      pieces.push_back(p);
      return true;
    }
    // Fan from the first point: each piece keeps it and up to 7 more in order.
    for (size_t i = 1; i + 1 < n; i += b2_maxPolygonVertices - 2) {
      std::vector<Vec2> piece{p[0]};
      for (size_t j = i; j < n && j <= i + b2_maxPolygonVertices - 2; ++j) piece.push_back(p[j]);
      pieces.push_back(std::move(piece));
    }
    return true;
  }

  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;

  // Ear clipping.
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;  // reflex or straight
      bool empty = true;
      for (size_t m : idx)
        if (m != ia && m != ib && m != ic && InTriangle(p[m], p[ia], p[ib], p[ic])) empty = false;
      if (!empty) continue;
      pieces.push_back({p[ia], p[ib], p[ic]});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Only straight runs remain: drop their middle points.
      bool dropped = false;
      for (size_t i = 0; i < idx.size(); ++i) {
        size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
        if (std::fabs(Cross(p[ia], p[ib], p[ic])) < 1e-12) {
          idx.erase(idx.begin() + static_cast<long>(i));
          dropped = true;
          break;
        }
      }
      if (!dropped) return false;
    }
  }
  if (idx.size() == 3 && Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > 0) pieces.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
  return !pieces.empty();
}

}  // namespace engine
