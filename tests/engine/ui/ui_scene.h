// Small UI scenes for the toolkit's tests: a main camera, a UI root, widgets and
// world sprites with colliders, and fingers put down, moved and lifted frame by frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"

namespace test {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every event it hears, with the touch it came with.
class Recorder final : public engine::Behaviour, public engine::UIEventHandler {
 public:
  std::vector<std::string> log;
  engine::Vec2 dragSum;
  int touchId = -99;
  engine::Camera* camera = nullptr;
  engine::Vec3 hit;
  engine::ClickNotification setOnDrag = engine::ClickNotification::Always;
  bool setClickOnDrag = false;

  void OnPress(bool down) override {
    Note(down ? "press" : "release");
    camera = engine::UI::currentCamera();
    hit = engine::UI::lastHit();
  }
  void OnClick() override { Note("click"); }
  void OnDragStart() override { Note("dragstart"); }
  void OnDrag(engine::Vec2 delta) override {
    Note("drag");
    dragSum += delta;
    if (setClickOnDrag) engine::UI::SetClickNotification(setOnDrag);
  }
  void OnDragEnd() override { Note("dragend"); }
  void OnDragOver(engine::GameObject* d) override { Note("over:" + (d ? d->name() : std::string("-"))); }
  void OnDragOut(engine::GameObject* d) override { Note("out:" + (d ? d->name() : std::string("-"))); }
  void OnDrop(engine::GameObject* d) override { Note("drop:" + (d ? d->name() : std::string("-"))); }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& s : log) n += s == what;
    return n;
  }

 private:
  void Note(std::string what) {
    log.push_back(what);
    touchId = engine::UI::currentTouchID();
  }
};

inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color32 color, int side = 100) {
  auto texture = std::make_shared<engine::Texture>(side, side);
  for (auto& p : texture->pixels()) p = color;
  return engine::Sprite::Create(texture, {0, 0, static_cast<float>(side), static_cast<float>(side)});
}

class UIScene : public ::testing::Test {
 protected:
  UIScene() {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    mainCamera = cam->AddComponent<engine::Camera>();
    root = engine::UIRoot::Create();
  }

  // A UI widget of `side` UI units at a UI position, with a box collider and a recorder.
  Recorder* Widget(const char* name, engine::Vec2 at, int depth, float side = 200) {
    engine::GameObject* o = engine::UI::AddChild(root->gameObject(), name);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    auto* sprite = o->AddComponent<engine::UISprite>();
    sprite->sprite = SolidSprite({255, 255, 255, 255});
    sprite->width = sprite->height = side;
    sprite->SetDepth(depth);
    engine::UI::AddWidgetCollider(o);
    return o->AddComponent<Recorder>();
  }

  // A world sprite of one unit with a collider and a recorder.
  Recorder* WorldThing(const char* name, engine::Vec2 at, int order = 0) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetPosition({at.x, at.y, 0});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = SolidSprite({255, 0, 0, 255});
    r->sortingOrder = order;
    o->AddComponent<engine::BoxCollider2D>();
    return o->AddComponent<Recorder>();
  }

  // Screen pixel of a UI position (UI camera: 1000 UI units over 720 pixels).
  static engine::Vec2 ScreenOfUI(engine::Vec2 ui) { return {640 + ui.x * 0.72f, 360 + ui.y * 0.72f}; }
  // Screen pixel of a world position under the main camera (72 pixels per unit).
  static engine::Vec2 ScreenOfWorld(engine::Vec2 w) { return {640 + w.x * 72, 360 + w.y * 72}; }

  void Down(engine::Vec2 p, int finger = 0) { Input(engine::PointerEvent::Kind::Down, finger, p); }
  void Move(engine::Vec2 p, int finger = 0) { Input(engine::PointerEvent::Kind::Move, finger, p); }
  void Up(engine::Vec2 p, int finger = 0) { Input(engine::PointerEvent::Kind::Up, finger, p); }
  void Input(engine::PointerEvent::Kind kind, int finger, engine::Vec2 p) {
    engine::InputSystem::Get().InjectPointer(kind, finger, p);
    engine.Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  engine::Engine engine;
  engine::Camera* mainCamera = nullptr;
  engine::UIRoot* root = nullptr;
};

}  // namespace test
