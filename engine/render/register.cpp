/*
 * Describes the render components to the shared Registry, one chained Register call per type
 * binding string names to members. Renderer's visibility and bounds go in through State by way of
 * functions, while its plain members go in through Field. The last step registers the asset kinds,
 * so one call covers both.
 */
#include "engine/render/register.h"

#include <vector>

#include "engine/core/registry.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/screen_anchor.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// The virtual bounds() gives the box of the actual renderer type, flattened with min first: a box
// from (-1, -2, 0) to (1, 2, 0) becomes {-1, -2, 0, 1, 2, 0}.
std::vector<float> BoundsList(const Renderer& r) {
  Bounds b = r.bounds();
  return {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
}
}  // namespace

void RegisterRenderComponents() {
  Registry& registry = Registry::Instance();
  // RenderSystem's visibility pass writes the private flag behind isVisible, so only the getter is
  // bound.
  registry.Register<Renderer, Behaviour>("Renderer")
      .Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .State("isVisible", &Renderer::isVisible)
      .State("bounds", &BoundsList);
  registry.Register<SpriteRenderer, Renderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
  registry.Register<ParallaxLayer>("ParallaxLayer").Field("factor", &ParallaxLayer::factor);
  registry.Register<ScreenAnchor>("ScreenAnchor")
      .Field("anchor", &ScreenAnchor::anchor)
      .Field("offset", &ScreenAnchor::offset);
  registry.Register<MeshFilter, Component>("MeshFilter").Field("mesh", &MeshFilter::mesh);
  registry.Register<MeshRenderer, Renderer>("MeshRenderer").Field("material", &MeshRenderer::material);
  // The numbers beside the clearFlags names stand for CameraClearFlags values; a change to that
  // enum must be repeated here.
  registry.Register<Camera, Behaviour>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Enum("clearFlags", &Camera::clearFlags,
            {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}})
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .State("aspect", &Camera::aspect);
  registry.Register<MeshCollider, Behaviour>("MeshCollider").Field("sharedMesh", &MeshCollider::sharedMesh);
  RegisterRenderAssetKinds();
}

}  // namespace engine
