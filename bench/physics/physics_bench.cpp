// Cost of one physics step in an adventure-sized scene, and what contact reports add.
#include <cmath>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace engine;

GameObject* Make(const char* name, Vec2 p, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetPosition(Vec3(p));
  return o;
}

// A car (body, two wheels on wheel joints, two hinged flaps, two extra springs to
// the wheels) on a 2,000-vertex terrain with 200 loose bodies.
void BuildDrivingScene() {
  // The points run from x = -200 to 199.8 in steps of 0.2, and the two sines together keep the
  // height within 1.7 of zero, so the car at y = 4 and the props at y = 3 and up start above the
  // ground.
  std::vector<Vec2> pts;
  for (int i = 0; i < 2000; ++i) pts.push_back({-200 + i * 0.2f, 1.5f * std::sin(i * 0.01f) + 0.2f * std::sin(i * 0.3f)});
  Make("Terrain", {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints(pts);

  GameObject* car = Make("Car", {0, 4});
  auto* body = car->AddComponent<Rigidbody2D>();
  car->AddComponent<BoxCollider2D>()->SetSize({3, 1});
  body->SetMass(200);
  for (float x : {-1.1f, 1.1f}) {
    GameObject* w = Make("Wheel", {x, 3.2f}, car);
    auto* wb = w->AddComponent<Rigidbody2D>();
    w->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    wb->SetMass(20);
    auto* wj = car->AddComponent<WheelJoint2D>();
    // The anchor repeats the wheel's offset from the car: 4 - 0.8 = 3.2, the height the wheel was
    // made at. Move one and the other must follow, or the joint starts out of place.
    wj->SetAnchor({x, -0.8f});
    wj->SetConnectedBody(wb);
    wj->SetSuspension({0.7f, 7, 90});
    wj->SetUseMotor(true);
    wj->SetMotor({-300, 4000});
    auto* spring = car->AddComponent<SpringJoint2D>();
    spring->SetAnchor({x, 0});
    spring->SetConnectedBody(wb);
    spring->SetFrequency(5);
    spring->SetDampingRatio(0.5f);
    GameObject* flap = Make("Flap", {x, 4.8f}, car);
    auto* fb = flap->AddComponent<Rigidbody2D>();
    flap->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.3f});
    auto* hinge = flap->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(body);
    // Half of the flap's 0.6 width, which puts the pivot on its left edge.
    hinge->SetAnchor({-0.3f, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30});
    (void)fb;
  }
  for (int i = 0; i < 200; ++i) {
    // Four rows of 50: prop 73 is column 23 of row 1, so it starts at x = -100 + 92 = -8 and y =
    // 4.5.
    GameObject* o = Make("Prop", {-100 + (i % 50) * 4.0f, 3.0f + (i / 50) * 1.5f});
    o->AddComponent<Rigidbody2D>();
    if (i % 2)
      o->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.5f});
    else
      o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  }
}

void BM_DrivingSceneStep(benchmark::State& state) {
  Engine engine;
  BuildDrivingScene();
  PhysicsWorld& world = PhysicsWorld::Get();
  // With 0 the props go on costing solver time after they come to rest; with 1 Box2D may skip the
  // bodies that have settled.
  world.world().SetAllowSleeping(state.range(0) != 0);
  // Three simulated seconds, untimed, so that the first drop onto the terrain stays out of the
  // figure.
  for (int i = 0; i < 150; ++i) world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);
  state.counters["touching"] = static_cast<double>(world.touchingPairs());
  state.SetLabel(state.range(0) ? "sleeping allowed" : "every body awake");
}
BENCHMARK(BM_DrivingSceneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct Listener final : Behaviour {
  int stays = 0;
  void OnCollisionEnter2D(const Collision2D& c) override { stays += c.contacts.empty() ? 0 : 1; }
  void OnCollisionStay2D(const Collision2D& c) override {
    if (c.gameObject && c.gameObject->CompareTag("Terrain")) ++stays;
  }
};

// 100 boxes resting on a floor: 100 touching pairs, kept awake.
// Arg: 0 reports off, 1 reports on without listeners, 2 a listener on each box.
void BM_HundredTouchingPairs(benchmark::State& state) {
  Engine engine;
  GameObject* floor = Make("Floor", {0, -0.5f});
  // Listener's stay callback compares against this tag, so the two strings must match for its
  // counting branch to run.
  floor->SetTag("Terrain");
  floor->AddComponent<BoxCollider2D>()->SetSize({400, 1});
  for (int i = 0; i < 100; ++i) {
    // A box centred at 0.5 has its underside at y = 0, level with the floor's top, so it starts in
    // contact. Boxes 1 wide and 3 apart never meet, which leaves one pair per box.
    GameObject* o = Make("Box", {-150 + i * 3.0f, 0.5f});
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    if (state.range(0) == 2) o->AddComponent<Listener>();
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  // Resting boxes would otherwise fall asleep and their contacts would drop out of the step being
  // measured.
  world.world().SetAllowSleeping(false);
  world.SetContactReports(state.range(0) != 0);
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);
  state.counters["touching"] = static_cast<double>(world.world().GetContactCount());
  // Indexed by the benchmark's argument, so a new Arg needs its own label here.
  const char* labels[] = {"reports off", "reports on, nobody listening", "reports on, a listener per box"};
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_HundredTouchingPairs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
