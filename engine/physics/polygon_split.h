// Turning authored outlines into shapes Box2D accepts: Box2D aborts on polygons
// that are degenerate or have more than 8 points, so everything passes here first.
#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace engine {

// A convex polygon from up to 8 points (any order): false when the points are too
// close together or on one line to make one.
bool MakeConvexPolygon(const std::vector<b2Vec2>& points, b2PolygonShape& out);

// Cuts a simple outline (either winding) into convex pieces of at most 8 points:
// fans for convex outlines; for concave ones, triangles joined back into convex
// pieces. False for outlines with fewer than 3 distinct points, no area, or crossing
// edges.
bool SplitPolygon(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces);

}  // namespace engine
