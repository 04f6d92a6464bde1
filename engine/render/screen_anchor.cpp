/*
 * Turns a viewport point of the camera that draws the object's layer into a local position, on
 * enabling and again in LateUpdate when the camera's View differs from the stored one.
 */
#include "engine/render/screen_anchor.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

ScreenAnchor::View ScreenAnchor::ViewOf(const Camera& camera) {
  return {camera.pixelWidth(), camera.pixelHeight(), camera.orthographicSize, camera.transform().position()};
}

void ScreenAnchor::OnEnable() {
  if (Camera* camera = Camera::ForLayer(gameObject()->layer())) Place(*camera, ViewOf(*camera));
}

void ScreenAnchor::LateUpdate() {
  Camera* camera = Camera::ForLayer(gameObject()->layer());
  if (!camera) return;
  View view = ViewOf(*camera);
  // m_placed is still false if no camera existed at OnEnable. Changing only anchor or offset does
  // not trigger a new placement.
  if (!m_placed || !(view == m_view)) Place(*camera, view);
}

void ScreenAnchor::Place(const Camera& camera, const View& view) {
  Vec3 at = camera.ViewportToWorldPoint({anchor.x, anchor.y, 0});
  Transform& t = transform();
  Vec3 local = t.parent() ? t.parent()->InverseTransformPoint(at) : at;
  // Local z is kept, so depth survives.
  t.SetLocalPosition({local.x + offset.x, local.y + offset.y, t.localPosition().z});
  m_placed = true;
  m_view = view;
}

}  // namespace engine
