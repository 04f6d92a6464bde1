// A workshop controller with a conveyor of four sections 20 units apart, arrow
// buttons, one wheel slot, four decoration slots, and a car body template with
// two wheel places, a roof-light place and a paintable body. Built on the first
// Build(); tests change the record and template lists before that.
#pragma once

#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/records/mgr_data.h"
#include "game/workshop/car_model.h"
#include "game/workshop/decorate.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/wheel.h"
#include "tests/game/workshop/workshop_scene.h"

namespace test {

inline std::string WheelJson(int id) {
  return R"({"name": "Wheel)" + std::to_string(id) + R"(", "children": [
    {"name": "Wheel", "components": [{"type": "SpriteRenderer"},
      {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
      {"type": "Rigidbody2D", "bodyType": "Kinematic"},
      {"type": "Wheel", "_ID": )" + std::to_string(id) + R"(, "_Bottom": "Bottom"}]},
    {"name": "Bottom", "position": [0, -0.6]}]})";
}

// Recognition triggers sit on layer 9, which the camera does not show, so touches
// reach the piece itself.
inline std::string DecorateJson(const std::string& type, int id) {
  return R"({"name": ")" + type + std::to_string(id) + R"(", "components": [{"type": "SpriteRenderer"},
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "Decorate", "_Type": ")" + type + R"(", "_ID": )" + std::to_string(id) +
         R"(, "_RecPos": "RecPos", "_RecRange": "RecRange", "_LayerMask": 1}],
    "children": [
      {"name": "RecPos", "layer": 9, "position": [0, -0.5], "components": [{"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true}]},
      {"name": "RecRange", "layer": 9, "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true}]},
      {"name": "Flame", "position": [-0.6, 0], "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]}]})";
}

// The wheels hang on wheel joints as on a real body, which also keeps the body's own
// collider from pushing them about.
inline const char* kCarModelJson = R"({"name": "CarModel", "components": [
    {"type": "Rigidbody2D", "bodyType": "Dynamic"},
    {"type": "WheelJoint2D", "connectedBody": "LeftWheel", "anchor": [-2, -1], "connectedAnchor": [0, 0],
     "autoConfigureConnectedAnchor": false},
    {"type": "WheelJoint2D", "connectedBody": "RightWheel", "anchor": [2, -1], "connectedAnchor": [0, 0],
     "autoConfigureConnectedAnchor": false},
    {"type": "CarModel", "_LeftWheelJoint": ".", "_RightWheelJoint": ".#1",
     "_LeftWheel": "LeftWheel", "_RightWheel": "RightWheel", "_TopLightPos": "TopLightPos",
     "_TopLightHint": "Hint", "_AreaPaint": "Paint", "_Rocker": "Rocker", "_Body": "CarBody"}],
  "children": [
    {"name": "LeftWheel", "position": [-2, -1], "components": [{"type": "Rigidbody2D"}, {"type": "Wheel"}]},
    {"name": "RightWheel", "position": [2, -1], "components": [{"type": "Rigidbody2D"}, {"type": "Wheel"}]},
    {"name": "TopLightPos", "position": [0, 1.5]},
    {"name": "Hint", "active": false},
    {"name": "Rocker"},
    {"name": "CarBody", "components": [{"type": "BoxCollider2D", "size": [4, 2]}]},
    {"name": "Paint", "components": [{"type": "AreaPaint", "_LayerMask": 0}]}]})";

class BuilderScene : public WorkshopScene {
 protected:
  BuilderScene() {
    engine::Physics2D::SetGravity({0, 0});
    engine::Camera::main()->cullingMask = ~(1 << 9);
    builderGo = engine::GameObject::Create("Builder");
    builderGo->SetActive(false);
    builder = builderGo->AddComponent<game::MS_Builder>();
    carry = engine::GameObject::Create("Carry");
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* c = engine::GameObject::Create("Center" + std::to_string(i), carry);
      c->transform().SetLocalPosition({20.0f * i, -5.8f, 0});
      builder->modeCenters_.push_back(c);
    }
    engine::GameObject* wheelSlot = engine::GameObject::Create("WheelSlot0", carry);
    wheelSlot->transform().SetLocalPosition({20, -3, 0});
    builder->wheelPoses_.push_back(wheelSlot);
    engine::GameObject* row = engine::GameObject::Create("Row", carry);
    row->transform().SetLocalPosition({60, -3, 0});
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* slot = engine::GameObject::Create("DecorSlot" + std::to_string(i), row);
      slot->transform().SetLocalPosition({-4.5f + 3.0f * i, 0, 0});
      builder->decoratePoses_.push_back(slot);
    }
    left = Button("Left", {-8, 0});
    right = Button("Right", {8, 0});
    next = Button("Next", {6, 8});
    builder->leftModeButton_ = left;
    builder->rightModeButton_ = right;
    builder->nextLevel_ = next;
    builder->carry_ = carry;
    builder->wheelPrefabs_ = {Template(WheelJson(0)), Template(WheelJson(1))};
    engine::Instantiate(*builder->wheelPrefabs_[0], wheelSlot);  // the slot's first wheel
    builder->carModelsPrefabs_ = {Template(kCarModelJson), Template(kCarModelJson), Template(kCarModelJson),
                                  Template(kCarModelJson)};
    builder->rocketsPrefabs_ = {Template(DecorateJson("Rocket", 0))};
    builder->smokesPrefabs_ = {Template(DecorateJson("Smoke", 0)), Template(DecorateJson("Smoke", 1))};
    builder->propsPrefabs_ = {Template(DecorateJson("prop", 0))};
    builder->topLightsPrefabs_ = {Template(DecorateJson("Toplight", 0)), Template(DecorateJson("Toplight", 1))};
  }

  engine::GameObject* Button(const std::string& name, engine::Vec2 at) {
    engine::GameObject* b = engine::GameObject::Create(name);
    b->transform().SetPosition({at.x, at.y, 0});
    b->AddComponent<engine::BoxCollider2D>()->SetSize({1.5f, 1.5f});
    b->AddComponent<engine::SpriteRenderer>();
    return b;
  }

  game::CarData& Car() { return *game::Mgr::Data()->car_; }

  // The controller wakes, makes the car model and the whole scene runs its first frames.
  void Build() {
    builderGo->SetActive(true);
    ASSERT_TRUE(builder->carModel_);
    car = builder->carModel_.Get();
    auto tex = std::make_shared<engine::Texture>(8, 4);
    for (auto& p : tex->pixels()) p = {200, 200, 200, 255};
    builder->areaPaint_->paintTex_ = tex;
    Seconds(0.2f);  // the record's pieces are bound 0.1 s after the first frame
  }

  // A click: down and up on the same spot.
  void Tap(engine::Vec2 at) {
    Down(at);
    Up(at);
  }

  game::Wheel* SlotWheel() {
    engine::GameObject* slot = builder->wheelPoses_[0].Get();
    auto wheels = slot->GetComponentsInChildren<game::Wheel>();
    for (game::Wheel* w : wheels)
      if (w->GetState() == game::Wheel::State::Carry) return w;
    return nullptr;
  }
  game::Decorate* SlotPiece(game::Decorate::Type t) {
    engine::GameObject* slot = builder->decoratePoses_[static_cast<int>(t)].Get();
    return slot ? slot->GetComponentInChildren<game::Decorate>() : nullptr;
  }
  static engine::Vec2 Where(const engine::Component* c) { return c->transform().position().xy(); }

  engine::GameObject* builderGo = nullptr;
  game::MS_Builder* builder = nullptr;
  game::CarModel* car = nullptr;
  engine::GameObject *carry = nullptr, *left = nullptr, *right = nullptr, *next = nullptr;
};

}  // namespace test
