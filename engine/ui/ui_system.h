// The UI toolkit's frame work: turns this frame's touches into press, drag, drag-over
// and click events on the objects under them (ui_events.h), before any Update runs.
//
// Hit test (Raycast): the cameras of the UI roots are asked first, highest depth first,
// then the main camera. Each camera looks for colliders (triggers too) on the layers it
// draws at the world point under the touch. Among the hits of a UI camera the widget
// with the highest depth wins (the widget on the collider's object, else the deepest
// one below it); among those of the main camera the highest sorting layer and order of
// the object's renderer, then the nearest. Hits outside the clip rectangle of a
// clipping panel above them do not count.
//
// Created on first use by Get(); every UI component asks for it, so a scene with any
// of them needs no set-up. Scenes with only game handlers call UISystem::Get() once.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_events.h"

namespace engine {

class Collider2D;
class UIRoot;

class UISystem final : public Subsystem {
 public:
  static UISystem& Get();
  static UISystem* Find();
  UISystem();

  // Screen pixels a held touch must move before drags begin.
  float dragThreshold = 8;
  // Screen pixels beyond which a BasedOnDelta touch no longer clicks.
  float clickThreshold = 24;
  // Click notification each new touch starts with.
  ClickNotification defaultClickNotification = ClickNotification::Always;

  // The topmost object under the screen point.
  std::optional<UIHit> Raycast(Vec2 screen);

  // While an event is being delivered: its touch (else null), camera and last hit.
  UITouch* currentTouch() const { return m_current; }
  Camera* currentCamera() const { return m_currentCamera.Get(); }
  Vec3 lastHit() const { return m_lastHit; }
  // The touch of a finger that is down, or null.
  UITouch* FindTouch(int id);
  int activeTouchCount() const { return static_cast<int>(m_touches.size()); }

  UIRoot* firstRoot() const { return m_roots.empty() ? nullptr : m_roots.front(); }
  void AddRoot(UIRoot& root);
  void RemoveRoot(UIRoot& root);

  void BeginFrame() override;

 private:
  void ProcessTouch(UITouch& t, int phase);
  std::vector<Camera*> EventCameras();
  void KeepUiLayerOffWorldCameras();

  std::vector<UITouch> m_touches;
  std::vector<UIRoot*> m_roots;
  UITouch* m_current = nullptr;
  WeakRef<Camera> m_currentCamera;
  Vec3 m_lastHit;
  std::vector<Collider2D*> m_hits;  // scratch of Raycast
};

// Shorthands for handlers.
namespace UI {
// The touch whose event is being handled; null outside event delivery.
UITouch* currentTouch();
int currentTouchID();
Camera* currentCamera();
// World position of the last hit of the toolkit's hit test.
Vec3 lastHit();
Vec2 currentScreenPosition();
// Sets the click notification of the touch whose event is being handled.
void SetClickNotification(ClickNotification notification);
// The object the toolkit's hit test finds under a screen point, or null.
GameObject* ObjectUnder(Vec2 screen);
// The layer of UI objects ("UI").
int UILayer();
}  // namespace UI

}  // namespace engine
