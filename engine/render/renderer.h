// Base of everything the cameras draw (sprites, meshes). A renderer has a sorting
// layer and order, world bounds for culling, and tells the behaviours of its object
// when it becomes visible to some camera or invisible to all of them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/geometry.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Seen by at least one camera at the last visibility pass.
  bool isVisible() const { return m_isVisible; }
  virtual Bounds bounds() const = 0;
  // False when there is nothing to draw (no sprite, no mesh).
  virtual bool HasContent() const = 0;
  virtual void Submit(DrawList& list, const CameraView& view) const = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  bool m_isVisible = false;
  uint64_t m_serial = 0;  // registration order: the last tie-break of sorting
};

}  // namespace engine
