// Groups the widgets below it: their alpha is multiplied by the panel's, and when
// `clipping` is on they are cut to the clip rectangle (panel-local UI units, centred
// on `clipCenter`) and touches outside it do not reach them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace engine {

class GameObject;

class UIPanel final : public Behaviour {
 public:
  float alpha = 1;
  bool clipping = false;
  Vec2 clipCenter;
  Vec2 clipSize{400, 300};

  // Product of this panel's alpha and those of the panels above it.
  float finalAlpha() const;
  // The clip rectangle in panel-local units.
  Rect clipRect() const;
  // False when a world point lies outside the clip rectangle of this panel or of a
  // clipping panel above it.
  bool IsVisible(Vec3 worldPoint) const;

  // The nearest panel on the object or above it, or null.
  static UIPanel* Find(const GameObject* object);
  // The nearest clipping panel on the object or above it, or null.
  static UIPanel* FindClipping(const GameObject* object);

  void Awake() override;
};

}  // namespace engine
