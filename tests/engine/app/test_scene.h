// A small scene built in code for the automation tests: a camera, a title with
// three buttons, and a wheel that holds a reference to the car body.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/sprite_taps.h"

namespace test {

// The values must stay in step with the numbers given to Enum in RegisterTestComponents: Idle 0,
// Carry 1, Fitted 2.
enum class WheelState { Idle, Carry, Fitted };

// Counts the taps that begin on its sprite.
class TapButton : public engine::Behaviour {
 public:
  int id_ = 0;
  int taps = 0;
  void Update() override { taps += test::TouchesBeganOnSprite(*gameObject()); }
};

// Adds nothing but its type, so that a script can select Big Shop alone with @BigButton while code
// that asks for a TapButton still finds it.
class BigButton final : public TapButton {};

class Wheel final : public engine::Behaviour {
 public:
  WheelState m_State = WheelState::Idle;
  engine::WeakRef<engine::GameObject> body_;
  std::vector<engine::WeakRef<engine::GameObject>> spokes_;
};

// A base type is registered before the type that names it, so TapButton precedes BigButton. Taps
// are registered as run-time state, which scripts can read but content files may not set.
inline void RegisterTestComponents() {
  engine::RegisterRenderComponents();
  auto& registry = engine::Registry::Instance();
  registry.Register<TapButton, engine::Behaviour>("TapButton").Field("_ID", &TapButton::id_).State("taps", &TapButton::taps);
  registry.Register<BigButton, TapButton>("BigButton");
  registry.Register<Wheel, engine::Behaviour>("Wheel")
      .Enum("m_State", &Wheel::m_State, {{"Idle", 0}, {"Carry", 1}, {"Fitted", 2}})
      .Field("_Body", &Wheel::body_)
      .Field("_Spokes", &Wheel::spokes_);
}

inline engine::GameObject* AddButton(engine::GameObject* parent, const char* name, int id, engine::Vec3 at,
                                     bool big = false) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->transform().SetPosition(at);
  // A texture of 100 by 100 with a sprite covering all of it gives the button an area that touches
  // can hit.
  auto texture = std::make_shared<engine::Texture>(100, 100);
  o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture, {0, 0, 100, 100});
  TapButton* b = big ? o->AddComponent<BigButton>() : o->AddComponent<TapButton>();
  b->id_ = id;
  return o;
}

// Camera at the origin, size 5 on a 1280x720 screen (72 px a unit).
inline void BuildTitleScene() {
  engine::Screen::SetSize(1280, 720);
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  engine::GameObject* root = engine::GameObject::Create("UI Root");
  // The view is 10 units high over 720 px, so the buttons' centres lie at 640 - 288 = 352, 640 and
  // 640 + 288 = 928 px across, halfway down. Script tests rely on these places.
  AddButton(root, "Play", 1, {-4, 0, 0});
  AddButton(root, "Garage", 2, {0, 0, 0});
  AddButton(root, "Big Shop", 3, {4, 0, 0}, true);
  engine::GameObject* body = engine::GameObject::Create("Car Body");
  body->transform().SetPosition({1, -3, 0});
  engine::GameObject* wheel = engine::GameObject::Create("Wheel L", body);
  auto* w = wheel->AddComponent<Wheel>();
  w->body_ = body;
  w->m_State = WheelState::Carry;
  // The last spoke is left empty on purpose, so the list also holds a reference to nothing.
  w->spokes_ = {engine::GameObject::Create("Spoke A", wheel), engine::GameObject::Create("Spoke B", wheel), nullptr};
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  // Switched off after it is created; scripts use it as the object that cannot be tapped and has
  // to be waited for.
  hidden->SetActive(false);
}

}  // namespace test
