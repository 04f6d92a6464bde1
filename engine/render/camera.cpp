/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen.
 * OnEnable and OnDisable maintain the shared list that main and allCameras walk. The conversions
 * start from View, a snapshot of the pose and half extents, and screen points pass through
 * viewport points (0 to 1 across the picture) on the way.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Enabled())
    if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
  // The sort is stable, so equal depths keep their enabling order; ForLayer walks the result
  // backwards and so picks the one enabled last on a tie.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

Camera* Camera::ForLayer(int layer) {
  auto cameras = allCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
    if ((*it)->DrawsLayer(layer)) return *it;
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// The height cannot be zero, since Screen ignores sizes that are not positive.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

CameraView Camera::View() const {
  CameraView v;
  v.position = transform().position();
  v.inverseRotation = Quat::Inverse(transform().rotation());
  v.halfHeight = orthographicSize;
  v.halfWidth = orthographicSize * aspect();
  v.pixelWidth = static_cast<float>(pixelWidth());
  v.pixelHeight = static_cast<float>(pixelHeight());
  return v;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  CameraView v = View();
  Vec3 l = v.ToLocal(world);
  // With orthographicSize 5 on a 1280x720 screen, halfHeight is 5 and halfWidth about 8.89, so
  // local x 0 gives 0.5 and local y 5 gives 1.
  return {(l.x + v.halfWidth) / (2 * v.halfWidth), (l.y + v.halfHeight) / (2 * v.halfHeight), l.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  CameraView v = View();
  Vec3 local{viewport.x * 2 * v.halfWidth - v.halfWidth, viewport.y * 2 * v.halfHeight - v.halfHeight, viewport.z};
  return v.position + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = WorldToViewportPoint(world);
  return {p.x * pixelWidth(), p.y * pixelHeight(), p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), transform().forward()};
}

CameraSight Camera::Sight() const {
  CameraSight s;
  s.view = View();
  s.nearClip = nearClipPlane;
  s.farClip = farClipPlane;
  const Quat& q = s.view.inverseRotation;
  // The comparison is exact: even a tiny turn sends Sees to SeesTurned.
  s.upright = q.x == 0 && q.y == 0 && q.z == 0;
  return s;
}

// The turned corners are enclosed in an axis-aligned box that can be larger than the real one, so
// a box just outside a corner of the view may still count as seen.
bool CameraSight::SeesTurned(const Bounds& b) const {
  // The box's corners in camera space, then an overlap test of two boxes.
  Bounds local = Bounds::Around(view.ToLocal(b.min));
  // Bits 0, 1 and 2 of i choose max or min for x, y and z: 5 takes max.x, min.y, max.z. Corner 0
  // already started the box.
  for (int i = 1; i < 8; ++i)
    local.Encapsulate(view.ToLocal({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
  return local.max.x >= -view.halfWidth && local.min.x <= view.halfWidth && local.max.y >= -view.halfHeight &&
         local.min.y <= view.halfHeight && local.max.z >= nearClip && local.min.z <= farClip;
}

}  // namespace engine
