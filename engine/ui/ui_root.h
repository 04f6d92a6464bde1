// The root of a screen's user interface: an object named "UI Root" on the "UI" layer
// with its own orthographic camera, which draws the UI layer only, after the main
// camera, without clearing.
//
// Units: widgets are sized and placed in UI units, pixels of a virtual screen
// `manualHeight` high. The root is scaled to 0.01, so 100 UI units are one world unit,
// and the camera shows manualHeight UI units from bottom to top; with the default
// 1000 a widget looks as big as a sprite of the same pixel size under the default
// main camera (orthographic size 5).
//
// While a root exists, cameras that draw every layer (the default mask) stop drawing
// the UI layer, and UI colliders never touch world bodies.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Camera;

class UIRoot final : public Behaviour {
 public:
  static constexpr float kUnitsPerUIUnit = 0.01f;

  int manualHeight = 1000;
  float cameraDepth = 10;

  // A new "UI Root" with its camera in the active scene.
  static UIRoot* Create();
  // The first enabled root, or null.
  static UIRoot* main();

  Camera* camera() const { return m_camera.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void FitCamera();
  WeakRef<Camera> m_camera;
};

}  // namespace engine
