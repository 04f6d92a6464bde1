/*
 * Sets up a UI root's scale, camera, layer and collisions, and keeps the camera's view matched to
 * manualHeight. Awake finds or makes the camera and fits it, OnEnable and OnDisable add the root
 * to UISystem and take it out again, and main asks that system for its first root.
 */
#include "engine/ui/ui_root.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
void SetLayerTree(GameObject* o, int layer) {
  o->SetLayer(layer);
  for (auto& child : o->children()) SetLayerTree(child.get(), layer);
}
}  // namespace

UIRoot* UIRoot::Create() {
  GameObject* o = GameObject::Create("UI Root");
  return o->AddComponent<UIRoot>();
}

UIRoot* UIRoot::main() {
  UISystem* system = UISystem::Find();
  return system ? system->firstRoot() : nullptr;
}

void UIRoot::Awake() {
  UISystem::Get();
  int layer = UI::UILayer();
  GameObject* self = gameObject();
  self->transform().SetLocalScale({kUnitsPerUIUnit, kUnitsPerUIUnit, kUnitsPerUIUnit});
  Camera* cam = self->GetComponentInChildren<Camera>(true);
  if (!cam) {
    GameObject* o = Engine::Current().CreateObject("Camera", self);
    // The root's scale applies here: -1000 local units are 10 world units when nothing above the
    // root is scaled.
    o->transform().SetLocalPosition({0, 0, -1000});
    cam = o->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Depth;
  }
  m_camera = cam;
  // Comes after the camera is made, so that its object gets the layer too.
  SetLayerTree(self, layer);
  FitCamera();
  // UI colliders are for touches only: world bodies pass through them.
  for (int other = 0; other < 32; ++other) Physics2D::IgnoreLayerCollision(layer, other, true);
}

void UIRoot::FitCamera() {
  Camera* cam = m_camera.Get();
  if (!cam) return;
  // orthographicSize is half the visible height: 1000 * 0.01 * 0.5 = 5.
  cam->orthographicSize = manualHeight * kUnitsPerUIUnit * 0.5f;
  cam->depth = cameraDepth;
  cam->cullingMask = 1 << UI::UILayer();
}

void UIRoot::OnEnable() { UISystem::Get().AddRoot(*this); }

void UIRoot::OnDisable() {
  if (auto* system = UISystem::Find()) system->RemoveRoot(*this);
}

void UIRoot::OnDestroy() { OnDisable(); }

void UIRoot::LateUpdate() {
  // Uses the same expression as FitCamera, so the exact comparison settles after one fit.
  if (Camera* cam = m_camera.Get(); cam && cam->orthographicSize != manualHeight * kUnitsPerUIUnit * 0.5f) FitCamera();
}

}  // namespace engine
