#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/loader.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics2d.h"
#include "engine/render/mesh_renderer.h"
#include "game/props/water_detector.h"
#include "tests/game/props/water_fixture.h"

namespace test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::Water;

class WaterTest : public WaterFixture {};

// ---- Building a body -------------------------------------------------------------

struct ShapeCase {
  Water::Shape shape;
  // Rest surface and bed at the left end, the middle and the right end (W 10, S 2).
  float topLeft, topMid, topRight;
  float bedLeft, bedMid, bedRight;
};

TEST_F(WaterTest, EachShapeHasItsSurfaceAndBed) {
  const ShapeCase cases[] = {
      {Water::Shape::Rectangle, 1, 1, 1, -1, -1, -1},
      {Water::Shape::BottomEllipse, 1, 1, 1, 1, -1, 1},
      {Water::Shape::RightHalfBottomEllipse, 1, 1, 1, -1, 1 - std::sqrt(3.0f), 1},
      {Water::Shape::LeftHalfBottomEllipse, 1, 1, 1, 1, 1 - std::sqrt(3.0f), -1},
      {Water::Shape::TopEllipse, -1, 1, -1, -1, -1, -1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    // As the bake stores it, before any step.
    Water* w = MakeWater(10, 10, 2, [&](Water& s) { s.shape_ = c.shape; }, {}, /*start=*/false);
    ASSERT_EQ(w->nodeXs_.size(), 11u);
    EXPECT_FLOAT_EQ(w->nodeXs_.front(), -5);
    EXPECT_FLOAT_EQ(w->nodeXs_.back(), 5);
    EXPECT_NEAR(w->tops_[0], c.topLeft, 1e-5f);
    EXPECT_NEAR(w->tops_[5], c.topMid, 1e-5f);
    EXPECT_NEAR(w->tops_[10], c.topRight, 1e-5f);
    EXPECT_NEAR(w->bottoms_[0], c.bedLeft, 1e-5f);
    EXPECT_NEAR(w->bottoms_[5], c.bedMid, 1e-5f);
    EXPECT_NEAR(w->bottoms_[10], c.bedRight, 1e-5f);
    EXPECT_EQ(w->nodeYs_, w->tops_);  // no idle waves: the stored surface is at rest
    // Mesh: bed and surface vertex per node, two triangles per segment.
    ASSERT_EQ(w->vectors_.size(), 22u);
    EXPECT_FLOAT_EQ(w->vectors_[10].y, w->bottoms_[5]);
    EXPECT_FLOAT_EQ(w->vectors_[11].y, w->tops_[5]);
    ASSERT_TRUE(w->m_Mesh);
    EXPECT_EQ(w->m_Mesh->triangles.size(), 60u);
    EXPECT_EQ(std::vector<int>(w->m_Mesh->triangles.begin(), w->m_Mesh->triangles.begin() + 6),
              (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_FLOAT_EQ(w->m_Mesh->uv[21].x, 1);
    EXPECT_FLOAT_EQ(w->m_Mesh->uv[21].y, 1);
    EXPECT_TRUE(w->GeometryFault().empty()) << w->GeometryFault();
    // Outline: the dome's polygon runs through its surface points.
    auto* polygon = w->gameObject()->GetComponent<engine::PolygonCollider2D>();
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->isTrigger());
    if (c.shape == Water::Shape::TopEllipse) {
      ASSERT_EQ(w->colliderPoints_.size(), 11u);
      EXPECT_NEAR(w->colliderPoints_[5].y, 1, 1e-5f);
    } else {
      EXPECT_EQ(w->gameObject()->GetComponent<engine::BoxCollider2D>()->size(), (Vec2{10, 2}));
    }
    engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(WaterTest, TriggerColumnsStandAlongTheSurfaceOnlyForInteractiveWater) {
  Water* live = MakeWater(10, 10, 2);
  ASSERT_EQ(Children(live->gameObject(), "Trigger"), 10);
  ASSERT_EQ(live->m_Colliders.size(), 10u);
  const engine::Transform& third = live->m_Colliders[2]->transform();
  EXPECT_NEAR(third.localPosition().x, -2.5f, 1e-5f);
  EXPECT_NEAR(third.localPosition().y, 0.5f, 1e-5f);  // top 1, half a unit under it
  EXPECT_FLOAT_EQ(third.localScale().x, 1);
  EXPECT_TRUE(live->m_Colliders[2]->GetComponent<engine::BoxCollider2D>()->isTrigger());
  EXPECT_TRUE(live->m_Colliders[2]->GetComponent<game::WaterDetector>());

  // Built again: the old columns go, the new ones stand.
  live->CreateWater();
  EXPECT_EQ(Children(live->gameObject(), "Trigger"), 10);

  Water* scenery = MakeWater(10, 10, 2, [](Water& s) { s.type_ = Water::Type::Animation; });
  EXPECT_EQ(Children(scenery->gameObject(), "Trigger"), 0);
  EXPECT_TRUE(scenery->m_Colliders.empty());
}

// ---- Idle waves ------------------------------------------------------------------

TEST_F(WaterTest, IdleWavesPushEverySectionWhenTheCursorEntersANewColumnAndWrapAtTheSectionEnd) {
  // N 61, three waves: sections of 20 nodes; the cursor moves half a node a step.
  Water* w = MakeWater(60, 60, 2, [](Water& s) {
    s.idleWaveNum_ = 3;
    s.idleWaveForce_ = 0.5f;
    s.idleWavesSpeed_ = 25;
  });
  w->m_IdleWaveCounter = 0;
  w->m_LastIdleWaveColumn = -1;
  std::vector<int> columns;  // the column pushed at each step, -1 for none
  for (int step = 0; step < 44; ++step) {
    w->IdleWave(0.02f);
    std::set<int> pushed;
    for (int i = 0; i < 61; ++i)
      if (w->m_IdleForces[i] != 0) {
        EXPECT_FLOAT_EQ(w->m_IdleForces[i], -0.5f);
        pushed.insert(i);
      }
    if (pushed.empty()) {
      columns.push_back(-1);
      continue;
    }
    ASSERT_EQ(pushed.size(), 3u) << "step " << step;
    const int c = *pushed.begin();
    EXPECT_EQ(pushed, (std::set<int>{c, c + 20, c + 40}));
    columns.push_back(c);
  }
  // The cursor reaches 0.5, 1.0, 1.5, ... 19.0: column 0 at once, then a new column every
  // second step; at 19 it wraps.
  std::vector<int> want = {0};
  for (int col = 1; col <= 19; ++col) {
    want.push_back(col);
    if (col < 19) want.push_back(-1);
  }
  // After the wrap the cursor starts again from 0: 0.5 (column 0), 1.0 (column 1), ...
  want.insert(want.end(), {0, 1, -1, 2, -1, 3});
  EXPECT_EQ(columns, want);
}

TEST_F(WaterTest, TooFewNodesForTheIdleWavesMeansNoneAtAll) {
  // N 29 < 10 x 3.
  Water* w = MakeWater(28, 28, 2, [](Water& s) {
    s.idleWaveNum_ = 3;
    s.idleWaveForce_ = 0.5f;
    s.idleWavesSpeed_ = 25;
  });
  EXPECT_EQ(w->nodeYs_, w->tops_);  // no warm-up either
  Frames(30);
  EXPECT_EQ(w->nodeYs_, w->tops_);
  EXPECT_EQ(w->m_LastIdleWaveColumn, -1);
}

TEST_F(WaterTest, IdleWavesRunningBackwardsStayOnTheSurface) {
  Water* w = MakeWater(60, 60, 2, [](Water& s) {
    s.idleWaveNum_ = 3;
    s.idleWaveForce_ = 0.5f;
    s.idleWavesSpeed_ = -25;
  });
  for (int step = 0; step < 50; ++step) {
    w->IdleWave(0.02f);
    EXPECT_GE(w->m_IdleWaveCounter, 0);
  }
  Frames(10);
  for (int i = 0; i <= 60; ++i) EXPECT_TRUE(std::isfinite(w->nodeYs_[i]));
}

TEST_F(WaterTest, IdleWavesMoveTheStoredSurfaceAndKeepMovingIt) {
  Water* w = MakeWater(100, 10, 2, [](Water& s) {
    s.idleWaveNum_ = 2;
    s.idleWaveForce_ = 0.01f;
    s.idleWavesSpeed_ = 10;
  });
  EXPECT_NE(w->nodeYs_, w->tops_);  // the bake's warm-up already moved it
  const std::vector<Vec3> before = w->m_Mesh->vertices;
  engine->Frame(0.02f);
  EXPECT_NE(w->m_Mesh->vertices, before);  // the drawn mesh follows every step
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(w->m_Mesh->vertices[2 * i + 1], w->vectors_[2 * i + 1]);
  // The light line along the top rides on the surface, drawn just above the body.
  ASSERT_TRUE(w->m_SurfaceLine);
  EXPECT_EQ(w->m_SurfaceLine->vertices[2 * 40 + 1], w->vectors_[2 * 40 + 1]);
  EXPECT_NEAR(w->m_SurfaceLine->vertices[2 * 40].y, w->vectors_[2 * 40 + 1].y - Water::kSurfaceLineDepth, 1e-6f);
  auto* line = w->gameObject()->transform().Find("Surface");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->gameObject()->GetComponent<engine::MeshRenderer>()->sortingOrder,
            w->gameObject()->GetComponent<engine::MeshRenderer>()->sortingOrder + 1);
}

// ---- Wave law and edge buffer ----------------------------------------------------

TEST_F(WaterTest, AWaveSpreadsToTheNeighboursAndDiesDown) {
  Water* w = MakeWater(40, 40, 2);
  w->velocities_[20] = -0.5f;
  engine->Frame(0.02f);
  EXPECT_LT(w->nodeYs_[20], w->tops_[20]);
  EXPECT_LT(w->nodeYs_[19], w->tops_[19]);  // the spreading passes pulled the neighbours down
  EXPECT_LT(w->nodeYs_[21], w->tops_[21]);
  EXPECT_FLOAT_EQ(w->nodeYs_[30], w->tops_[30]);
  RunFor(20);
  for (int i = 0; i <= 40; ++i) EXPECT_NEAR(w->nodeYs_[i], w->tops_[i], 1e-3f) << i;
}

TEST_F(WaterTest, TheEdgeBufferHoldsTheOutermostNodesAtRestAndEasesTheNextFive) {
  Water* w = MakeWater(20, 20, 2);
  for (int i = 0; i <= 20; ++i) w->nodeYs_[i] = w->tops_[i] + 1;
  w->m_NodeFrom = w->m_NodeTo = 0;  // the buffer acts whatever the window
  w->UpdateWater();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(w->nodeYs_[i] - w->tops_[i], i / 6.0f, 1e-6f) << i;
    EXPECT_NEAR(w->nodeYs_[20 - i] - w->tops_[20 - i], i / 6.0f, 1e-6f) << i;
  }
  for (int i = 6; i <= 14; ++i) EXPECT_FLOAT_EQ(w->nodeYs_[i] - w->tops_[i], 1) << i;
}

// ---- The simulated window --------------------------------------------------------

TEST_F(WaterTest, TheWindowFollowsTheCameraAndStaysInsideTheSurface) {
  engine::Camera* camera = CameraAt(0);
  // 2,001 nodes a tenth apart from -100 to 100; a window of 200 nodes is 20 units wide.
  Water* w = MakeWater(2000, 200, 2);
  ASSERT_NEAR(w->m_MinX, -110, 1e-3f);
  ASSERT_NEAR(w->m_MaxX, 110, 1e-3f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    int from, to;
  };
  const Case cases[] = {
      {0, 900, 1100},  {-100, 0, 100},    {100, 1900, 2001}, {109.9f, 1999, 2001}, {-109.9f, 0, 1},
      {110.5f, 0, 0},  {-110.5f, 0, 0},   {1e30f, 0, 0},     {-1e30f, 0, 0},       {nan, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    camera->transform().SetLocalPosition({c.x, 0, -10});
    w->UpdateRange();
    EXPECT_EQ(w->m_NodeFrom, c.from);
    EXPECT_EQ(w->m_NodeTo, c.to);
  }
}

TEST_F(WaterTest, ACameraAwayFreezesTheSurfaceWhileThingsStillFloat) {
  CameraAt(500);
  Water* w = MakeWater(40, 20, 4);
  for (int i = 10; i <= 30; ++i) w->velocities_[i] = -0.2f;
  const std::vector<float> heights = w->nodeYs_, velocities = w->velocities_;
  // A crate held under water by nothing but its weight, twice as light as water.
  engine::Rigidbody2D* crate = Floater({0, 0}, {1, 1}, 0.5f);
  Frames(30);
  EXPECT_EQ(w->m_NodeFrom, 0);
  EXPECT_EQ(w->m_NodeTo, 0);
  for (int i = 6; i <= 34; ++i) {
    EXPECT_EQ(w->nodeYs_[i], heights[i]) << i;
    EXPECT_EQ(w->velocities_[i], velocities[i]) << i;
  }
  EXPECT_EQ(w->m_Rigidbodies.size(), 1u);
  EXPECT_GT(crate->position().y, 0.2f);  // lifted, although the surface is frozen
}

// ---- Splash ----------------------------------------------------------------------

TEST_F(WaterTest, ASplashPushesTheNearestNode) {
  struct Case {
    float xpos;
    Vec2 velocity;
    int node;      // -1: nothing happens
    float change;  // of that node's velocity
  };
  // W 10, E 10: nodes one unit apart from -5 to 5.
  const Case cases[] = {
      {0, {0, -100}, 5, -1.2f},            // vy clamped to -1.5
      {0, {0, -5}, 5, -0.4f},              // 0.8 x -0.5
      {0, {-5, 0}, 5, 0.1f},               // 0.2 x |-0.5|: a sideways body lifts the surface
      {0, {0, 100}, 5, 1.2f},              // a rising body pulls it up
      {-2.5f, {0, -100}, 2, -1.2f},        // half-way rounds to the even node
      {-1.5f, {0, -100}, 4, -1.2f},
      {5, {0, -100}, 10, -1.2f},           // the right end is the last node, never past it
      {-5, {0, -100}, 0, -1.2f},
      {5.001f, {0, -100}, -1, 0},          // outside the surface
      {-5.001f, {0, -100}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xpos);
    Water* w = MakeWater(10, 10, 2);
    const std::vector<float> before = w->velocities_;
    w->Splash(c.xpos, c.velocity);
    for (int i = 0; i <= 10; ++i)
      EXPECT_NEAR(w->velocities_[i] - before[i], i == c.node ? c.change : 0.0f, 1e-6f) << i;
    engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(WaterTest, ScenerySplashesNever) {
  Water* w = MakeWater(10, 10, 2, [](Water& s) { s.type_ = Water::Type::Animation; });
  const std::vector<float> before = w->velocities_;
  w->Splash(0, {0, -100});
  EXPECT_EQ(w->velocities_, before);
  // A pipe end makes live water inert the same way while the car passes.
  Water* live = MakeWater(10, 10, 2);
  live->type_ = Water::Type::Animation;
  live->Splash(0, {0, -100});
  EXPECT_FLOAT_EQ(live->velocities_[5], 0);
  live->type_ = Water::Type::Interaction;
  live->Splash(0, {0, -100});
  EXPECT_FLOAT_EQ(live->velocities_[5], -1.2f);
}

std::shared_ptr<engine::Prefab> SprayTemplate() {
  auto prefab = std::make_shared<engine::Prefab>();
  prefab->root = std::make_unique<engine::GameObject>("Spray");
  auto* particles = static_cast<engine::ParticleSystem*>(
      prefab->root->AddComponent(std::make_unique<engine::ParticleSystem>()));
  particles->playOnAwake = false;
  particles->loop = false;
  return prefab;
}

TEST_F(WaterTest, SprayLeansWithTheBodyUpTo75Degrees) {
  struct Case {
    float vx;     // velocity of the body, x
    float tilt;   // degrees from the vertical, towards +x
  };
  // With _MaxVelocity.x 100, vx reaches 5 after scaling, which would lean 225 degrees.
  const Case cases[] = {{0, 0}, {10, 45}, {-10, -45}, {1000, 75}, {-1000, -75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    Water* w = MakeWater(10, 10, 2, [](Water& s) {
      s.splash_ = SprayTemplate();
      s.splashRate_ = 1.1f;  // always
      s.maxVelocity_ = {100, 30};
      s.color_ = {0.2f, 0.5f, 0.9f, 0.6f};
    });
    w->gameObject()->GetComponent<engine::MeshRenderer>()->sortingOrder = 60;
    w->Splash(0, {c.vx, -10});
    ASSERT_EQ(Children(w->gameObject(), "Spray"), 1);
    engine::GameObject* spray = nullptr;
    for (auto& child : w->gameObject()->children())
      if (child->name() == "Spray") spray = child.get();
    const Vec3 up = spray->transform().up();
    const float rad = c.tilt * 3.14159265f / 180;
    EXPECT_NEAR(up.x, std::sin(rad), 1e-4f);
    EXPECT_NEAR(up.y, std::cos(rad), 1e-4f);
    EXPECT_NEAR(spray->transform().position().y, 1 - 0.5f, 1e-5f);
    auto* particles = spray->GetComponent<engine::ParticleSystem>();
    const float vx = std::min(std::fabs(c.vx) * 0.1f, 5.0f), vy = 1;  // -10 x 0.1
    EXPECT_FLOAT_EQ(particles->startSpeed, (vy * 2.5f + 1) * (vy * 2.5f + 1) + 5);
    EXPECT_FLOAT_EQ(particles->startLifetime, vx * 2 + 0.5f + vy * 4);
    EXPECT_EQ(particles->startColor, w->color_);
    EXPECT_EQ(particles->sortingOrder, 60);
    EXPECT_TRUE(particles->isPlaying());
    engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(WaterTest, SpraySoundsWhenTheWaterIsSeenAndNotTwiceInAMoment) {
  CameraAt(0);
  auto clip = engine::Resources::Load<engine::AudioClip>("Audios/water_splash");
  ASSERT_TRUE(clip);
  Water* w = MakeWater(10, 10, 2, [&](Water& s) {
    s.splash_ = SprayTemplate();
    s.splashRate_ = 1.1f;
    s.splashAudio_ = clip;
  });
  Frames(2);  // seen by the camera
  ASSERT_TRUE(w->gameObject()->GetComponent<engine::MeshRenderer>()->isVisible());
  RunFor(0.5);
  w->Splash(0, {0, -10});  // life 4.5: volume 2.25, held at 1
  w->Splash(1, {0, -10});  // too soon for a second sound
  EXPECT_EQ(Children(w->gameObject(), "Audio:water_splash"), 1);
  EXPECT_EQ(Children(w->gameObject(), "Spray"), 2);
  auto* sound = w->gameObject()->transform().Find("Audio:water_splash");
  ASSERT_TRUE(sound);
  EXPECT_FLOAT_EQ(sound->gameObject()->GetComponent<engine::AudioSource>()->volume, 1);
  RunFor(0.31);  // longer than the longest gap
  w->Splash(0, {0, -1});  // life 0.5 + 4 x 0.1: volume 0.45
  EXPECT_EQ(Children(w->gameObject(), "Audio:water_splash"), 2);
  RunFor(0.25);  // the first sound is over after its clip's half second
  ASSERT_EQ(Children(w->gameObject(), "Audio:water_splash"), 1);
  sound = w->gameObject()->transform().Find("Audio:water_splash");
  EXPECT_NEAR(sound->gameObject()->GetComponent<engine::AudioSource>()->volume, 0.45f, 1e-5f);
}

TEST_F(WaterTest, SprayIsGoneAfterItsLifeAndASplashWithoutATemplateOnlyMovesTheSurface) {
  Water* w = MakeWater(10, 10, 2, [](Water& s) {
    s.splash_ = SprayTemplate();
    s.splashRate_ = 1.1f;
  });
  w->Splash(0, {0, -10});  // life 0.5 + 4 x 1
  ASSERT_EQ(Children(w->gameObject(), "Spray"), 1);
  RunFor(4.6);
  EXPECT_EQ(Children(w->gameObject(), "Spray"), 0);

  Water* plain = MakeWater(10, 10, 2, [](Water& s) { s.splashRate_ = 1.1f; });
  plain->Splash(0, {0, -10});
  // Its columns and its surface line, nothing more.
  EXPECT_EQ(plain->gameObject()->children().size(),
            static_cast<size_t>(Children(plain->gameObject(), "Trigger") + Children(plain->gameObject(), "Surface")));
  EXPECT_FLOAT_EQ(plain->velocities_[5], -0.8f);
}

// ---- The car in the columns ------------------------------------------------------

TEST_F(WaterTest, OnlyTheCarSplashesWhereItEntersAndLeavesAColumn) {
  for (const char* tag : {"Car", "Untagged"}) {
    SCOPED_TRACE(tag);
    Water* w = MakeWater(20, 20, 2, {}, {0, 0, 0});
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag(tag);
    car->transform().SetLocalPosition({3.2f, 3, 0});
    auto* body = car->AddComponent<engine::Rigidbody2D>();
    car->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    body->SetVelocity({0, -8});
    RunFor(0.6);
    float stirred = 0;
    for (int i = 0; i <= 20; ++i) stirred += std::fabs(w->nodeYs_[i] - w->tops_[i]);
    if (std::string(tag) == "Car") {
      EXPECT_GT(stirred, 0.05f);
    } else {
      EXPECT_FLOAT_EQ(stirred, 0);
    }
    engine->DestroyImmediate(car);
    engine->DestroyImmediate(w->gameObject());
  }
}

// ---- Floating --------------------------------------------------------------------

TEST_F(WaterTest, AHalfSunkBoxIsLiftedByHalfItsWeightAndSlowedByTheDrag) {
  Water* w = MakeWater(10, 10, 2);  // surface at y 1
  engine::Rigidbody2D* crate = Floater({0, 1}, {1, 1});  // float box half under the surface
  crate->SetGravityScale(1);
  engine->Frame(0.02f);  // enters
  ASSERT_EQ(w->m_Rigidbodies.size(), 1u);
  crate->SetPosition({0, 1});
  crate->SetVelocity({2, 0});
  engine->Frame(0.02f);
  const float g = std::fabs(engine::Physics2D::gravity().y);
  // Weight less half of it, and the drag 0.4 x v per unit of mass.
  EXPECT_NEAR(crate->velocity().y, -0.5f * g * 0.02f, 0.01f);
  EXPECT_NEAR(crate->velocity().x, 2 - 0.4f * 2 * 0.02f, 0.005f);
}

TEST_F(WaterTest, ALightCrateSettlesOnTheSurfaceAndTheWaterTurnsItUpright) {
  Water* w = MakeWater(40, 20, 4);  // surface at y 2
  engine::Rigidbody2D* crate = Floater({0, 4}, {1, 1}, 0.5f);
  crate->gameObject()->GetComponent<game::FloatingObject>()->fixRotation_ = true;
  crate->SetRotation(40);
  RunFor(30);  // the default drag lets it bob for a while
  ASSERT_EQ(w->m_Rigidbodies.size(), 1u);
  // Half of a crate half as dense as water is under the surface.
  EXPECT_NEAR(crate->position().y, 2, 0.05f);
  EXPECT_NEAR(crate->velocity().y, 0, 0.05f);
  EXPECT_NEAR(crate->rotation(), 0, 3);
}

TEST_F(WaterTest, AFloatBoxWithoutHeightOrDensityNeverThrowsItsBodyAway) {
  struct Case {
    const char* what;
    Vec2 size;
    float density;
  };
  const Case cases[] = {{"flat box", {1, 0}, 1}, {"no density", {1, 1}, 0}, {"negative density", {1, 1}, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Water* w = MakeWater(10, 10, 2);
    engine::Rigidbody2D* crate = Floater({0, 0}, {1, 1}, c.density);
    crate->gameObject()->GetComponent<game::FloatingObject>()->size_ = c.size;
    RunFor(0.5);
    EXPECT_EQ(w->m_Rigidbodies.size(), 1u);
    EXPECT_TRUE(std::isfinite(crate->position().y));
    EXPECT_LT(std::fabs(crate->velocity().y), 20);
    engine->DestroyImmediate(crate->gameObject());
    engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(WaterTest, AFloatingObjectEnteringBothCollidersIsListedOnceAndItsFirstExitRemovesIt) {
  Water* w = MakeWater(10, 10, 2);
  engine::Rigidbody2D* crate = Floater({0, 0});
  engine->Frame(0.02f);
  ASSERT_EQ(w->m_Rigidbodies.size(), 1u);
  EXPECT_EQ(w->m_FloatingObjects.size(), 1u);
  EXPECT_EQ(w->m_Rigidbodies[0].Get(), crate);
  // The box and the polygon both report it again: still listed once.
  w->OnTriggerEnter2D(crate->gameObject()->GetComponent<engine::BoxCollider2D>());
  EXPECT_EQ(w->m_FloatingObjects.size(), 1u);
  // Across the pool it stays in both colliders, so it stays listed.
  crate->SetPosition({3.5f, 0});
  engine->Frame(0.02f);
  engine->Frame(0.02f);
  EXPECT_EQ(w->m_FloatingObjects.size(), 1u);
  crate->SetPosition({40, 0});
  engine->Frame(0.02f);
  engine->Frame(0.02f);
  EXPECT_TRUE(w->m_Rigidbodies.empty());
  EXPECT_TRUE(w->m_FloatingObjects.empty());
}

TEST_F(WaterTest, AFloatingObjectDestroyedInTheWaterIsDroppedFromTheLists) {
  Water* w = MakeWater(10, 10, 2);
  engine::Rigidbody2D* crate = Floater({-2, 0});
  engine::Rigidbody2D* duck = Floater({2, 0});
  engine::Rigidbody2D* ball = Floater({0, 0});
  engine->Frame(0.02f);
  ASSERT_EQ(w->m_Rigidbodies.size(), 3u);
  engine->DestroyImmediate(crate->gameObject());           // the whole object
  engine->DestroyImmediate(duck->gameObject()->GetComponent<game::FloatingObject>());  // its float settings
  engine->Frame(0.02f);
  ASSERT_EQ(w->m_Rigidbodies.size(), 1u);
  EXPECT_EQ(w->m_Rigidbodies[0].Get(), ball);
  EXPECT_EQ(w->m_FloatingObjects.size(), 1u);
}

TEST_F(WaterTest, SomethingFallingInSoundsByItsSpeedOnlyInLiveWater) {
  auto clip = engine::Resources::Load<engine::AudioClip>("Audios/water_into");
  ASSERT_TRUE(clip);
  for (Water::Type type : {Water::Type::Interaction, Water::Type::Animation}) {
    Water* w = MakeWater(10, 10, 2, [&](Water& s) {
      s.intoWaterAudio_ = clip;
      s.type_ = type;
    });
    engine::Rigidbody2D* crate = Floater({0, 0});
    crate->SetVelocity({0, -10});
    w->OnTriggerEnter2D(crate->gameObject()->GetComponent<engine::BoxCollider2D>());
    auto* sound = w->gameObject()->transform().Find("Audio:water_into");
    if (type == Water::Type::Interaction) {
      ASSERT_TRUE(sound);
      EXPECT_NEAR(sound->gameObject()->GetComponent<engine::AudioSource>()->volume, 0.5f, 1e-5f);
    } else {
      EXPECT_FALSE(sound);
    }
    EXPECT_EQ(w->m_FloatingObjects.size(), 1u);  // listed either way: a pipe may make it live again
    engine->DestroyImmediate(crate->gameObject());
    engine->DestroyImmediate(w->gameObject());
  }
}

// ---- Unusable geometry -----------------------------------------------------------

TEST_F(WaterTest, WaterWithoutUsableGeometryStaysStillWithAWarning) {
  struct Case {
    const char* what;
    std::function<void(Water&)> spoil;
    const char* fault;
  };
  const Case cases[] = {
      {"never built", [](Water& w) { w.nodeXs_.clear(), w.nodeYs_.clear(), w.tops_.clear(), w.vectors_.clear(); },
       "no stored geometry"},
      {"too few segments", [](Water& w) { w.edgeCount_ = 4; }, "_EdgeCount is 4"},
      {"resized after the build", [](Water& w) { w.edgeCount_ = 12; }, "the settings ask for 13"},
      {"mesh lost", [](Water& w) { w.gameObject()->GetComponent<engine::MeshFilter>()->mesh = nullptr; },
       "no stored mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine::GameObject* o = engine::GameObject::Create("Pond");
    auto* w = o->AddComponent<Water>();
    w->edgeCount_ = 10;
    w->size_ = {10, 2};
    w->CreateWater();
    c.spoil(*w);
    EXPECT_NE(w->GeometryFault().find(c.fault), std::string::npos) << w->GeometryFault();
    Frames(3);
    EXPECT_TRUE(w->m_Inert);
    EXPECT_TRUE(Logged("Water Pond stays still")) << c.what;
    w->Splash(0, {0, -100});  // nothing, and no crash
    w->OnTriggerEnter2D(nullptr);
    engine->DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace test
