// A mesh on an object: MeshFilter holds it, MeshRenderer draws it with a material.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Material> material;

  Bounds bounds() const override;
  bool HasContent() const override;
  void Submit(DrawList& list, const CameraView& view) const override;

 private:
  const Mesh* FilterMesh() const;
};

}  // namespace engine
