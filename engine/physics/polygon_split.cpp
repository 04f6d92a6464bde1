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

// Corners that Box2D keeps: clearly convex, as MakeConvexPolygon asks.
bool ClearlyConvex(const std::vector<Vec2>& p, const std::vector<size_t>& piece) {
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[piece[(i + n - 1) % n]], p[piece[i]], p[piece[(i + 1) % n]]) <= 1e-9) return false;
  return true;
}

// The two pieces (counter-clockwise, by outline index) joined across the side they share,
// or nothing when they share none.
std::vector<size_t> Joined(const std::vector<size_t>& a, const std::vector<size_t>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t from = a[i], to = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      if (b[j] != to || b[(j + 1) % b.size()] != from) continue;
      // a from `to` round to `from`, then b's points between `from` and `to`.
      std::vector<size_t> joined;
      for (size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);
      for (size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);
      return joined;
    }
  }
  return {};
}

// Ear clipping leaves thin triangles that all reach across the outline; every piece is a
// body fixture that the physics tests against the ground each step. Neighbours are joined
// while the result stays convex and within Box2D's eight points.
std::vector<std::vector<size_t>> MergeTriangles(const std::vector<Vec2>& p, std::vector<std::vector<size_t>> pieces) {
  for (bool joinedAny = true; joinedAny;) {
    joinedAny = false;
    for (size_t a = 0; a < pieces.size() && !joinedAny; ++a)
      for (size_t b = a + 1; b < pieces.size() && !joinedAny; ++b) {
        if (pieces[a].size() + pieces[b].size() - 2 > b2_maxPolygonVertices) continue;
        std::vector<size_t> joined = Joined(pieces[a], pieces[b]);
        if (joined.empty() || !ClearlyConvex(p, joined)) continue;
        pieces[a] = std::move(joined);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
        joinedAny = true;
      }
  }
  return pieces;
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

  // Ear clipping, then the triangles merged back into bigger convex pieces.
  std::vector<std::vector<size_t>> triangles;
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
      triangles.push_back({ia, ib, ic});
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
  if (idx.size() == 3 && Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > 0) triangles.push_back({idx[0], idx[1], idx[2]});
  if (triangles.empty()) return false;
  for (const auto& piece : MergeTriangles(p, std::move(triangles))) {
    std::vector<Vec2> points;
    for (size_t i : piece) points.push_back(p[i]);
    pieces.push_back(std::move(points));
  }
  return true;
}

}  // namespace engine
