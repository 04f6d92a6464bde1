// Water bodies built in code, in the fixture's scene, as the content bake would build them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/props/floating_object.h"
#include "game/props/water.h"
#include "tests/game/clip_source.h"
#include "tests/game/game_fixture.h"

namespace test {

class WaterFixture : public GameFixture {
 protected:
  using Water = game::Water;

  WaterFixture() {
    engine::Resources::AddSource(std::make_shared<ClipSource>(std::map<std::string, double>{
        {"water_splash", 0.5}, {"water_into", 0.8}}));
  }

  // A body of `edges` segments, `width` x `height`, built at the origin (or `at`) and
  // started (unless `start` is false); `setup` adjusts the settings before the build.
  Water* MakeWater(int edges, float width, float height, const std::function<void(Water&)>& setup = {},
                   engine::Vec3 at = {}, bool start = true) {
    engine::GameObject* o = engine::GameObject::Create("Water");
    o->SetTag("Water");
    o->transform().SetLocalPosition(at);
    auto* water = o->AddComponent<Water>();
    water->edgeCount_ = edges;
    water->size_ = {width, height};
    if (setup) setup(*water);
    water->CreateWater();
    if (start) Frames(1);  // first frame: Init
    return water;
  }

  engine::Camera* CameraAt(float x, float y = 0) {
    engine::GameObject* o = engine::GameObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetLocalPosition({x, y, -10});
    return o->AddComponent<engine::Camera>();
  }

  // A dynamic box with a float box of its own size.
  engine::Rigidbody2D* Floater(engine::Vec2 at, engine::Vec2 size = {1, 1}, float density = 1) {
    engine::GameObject* o = engine::GameObject::Create("Crate");
    o->transform().SetLocalPosition({at.x, at.y, 0});
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* floating = o->AddComponent<game::FloatingObject>();
    floating->size_ = size;
    floating->density_ = density;
    return body;
  }

  void RunFor(double seconds) {
    const double until = engine->time.time + seconds;
    while (engine->time.time + 1e-6 < until) Frames(1);
  }

  int Children(const engine::GameObject* o, const std::string& name) const {
    int count = 0;
    for (auto& child : o->children())
      if (child->IsAlive() && child->name() == name) ++count;
    return count;
  }
};

}  // namespace test
