// An orthographic camera. It looks along its forward axis (+z for an unrotated camera)
// and shows orthographicSize world units from the centre to the top of the screen.
// Screen points are pixels from the bottom-left; their z is the distance along the
// camera's forward axis.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/geometry.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// What a camera shows, worked out once for the many boxes of one visibility pass.
struct CameraSight {
  CameraView view;
  float nearClip = 0.3f, farClip = 1000;
  bool upright = true;  // not turned: a box's corners need no turning into camera space

  // True when the box overlaps what the camera shows (between its clip planes). Asked of
  // every renderer every frame: an upright camera only moves the box, in line.
  bool Sees(const Bounds& b) const {
    if (!upright) return SeesTurned(b);
    const Vec3 lo = b.min - view.position, hi = b.max - view.position;
    return hi.x >= -view.halfWidth && lo.x <= view.halfWidth && hi.y >= -view.halfHeight && lo.y <= view.halfHeight &&
           hi.z >= nearClip && lo.z <= farClip;
  }
  bool SeesTurned(const Bounds& b) const;
};

class Camera final : public Behaviour {
 public:
  float orthographicSize = 5;
  float depth = 0;             // cameras draw in increasing depth
  int cullingMask = -1;        // layers it draws, one bit per layer
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then age).
  static std::vector<Camera*> allCameras();
  // The camera that draws objects of `layer`: the highest depth whose mask has it.
  static Camera* ForLayer(int layer);

  // Screen width / height.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1); }

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // From the camera plane through the screen point, along the camera's forward axis.
  Ray ScreenPointToRay(Vec3 screen) const;
  // True when the box overlaps what the camera shows (between its clip planes).
  bool Sees(const Bounds& bounds) const { return Sight().Sees(bounds); }
  CameraView View() const;
  CameraSight Sight() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
