// The collider shapes: box, circle, capsule, convex or concave polygon, and edge
// chain (open terrain lines of any length, solid from both sides).
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 size);
  void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  friend void RegisterPhysicsComponents();
  Vec2 m_size{1, 1};
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return m_radius; }
  void SetRadius(float radius);
  void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  friend void RegisterPhysicsComponents();
  float m_radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 size);
  CapsuleDirection2D direction() const { return m_direction; }
  void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  friend void RegisterPhysicsComponents();
  Vec2 m_size{0.5f, 1};
  CapsuleDirection2D m_direction = CapsuleDirection2D::Vertical;
};

// One closed outline. Convex outlines of more than 8 points are cut into fans,
// concave ones into triangles; self-crossing outlines are refused with a warning.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  friend void RegisterPhysicsComponents();
  std::vector<Vec2> m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of two or more points.
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(const ShapePlacement& place, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  friend void RegisterPhysicsComponents();
  std::vector<Vec2> m_points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
