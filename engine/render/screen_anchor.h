// Keeps an object at a point of the screen, so that edge buttons stay at their edge on
// every screen shape, from a 4:3 tablet to a 21:9 phone. `anchor` is the point in
// fractions of the screen from its bottom-left corner (0 0 bottom-left, 1 1 top-right);
// `offset` goes from there in the units of the object's parent (world units for an object
// at the root; a UI root's units under it), inwards for an edge button. The object is
// placed when it is enabled and again whenever the screen or its camera changes; in
// between it may move freely (press pulses and tweens leave it where they end).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;

class ScreenAnchor final : public Behaviour {
 public:
  Vec2 anchor{0, 1};
  Vec2 offset;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  // What the placement depends on; placing again only when one of these changed.
  struct View {
    int width = 0, height = 0;
    float size = 0;
    Vec3 camera;
    bool operator==(const View&) const = default;
  };

  void Place(const Camera& camera, const View& view);
  static View ViewOf(const Camera& camera);

  bool m_placed = false;
  View m_view;
};

}  // namespace engine
