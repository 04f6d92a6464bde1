// The moon's props met by the real driving car on flat ground: the low-gravity zone, the
// floating star and the wind fan.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/mgr_audio.h"
#include "game/props/balloon.h"
#include "game/props/floating_star.h"
#include "game/props/low_gravity_zone.h"
#include "game/props/wind_fan.h"
#include "tests/game/drive/drive_fixture.h"

using game::FloatingStar;
using game::LowGravityZone;
using game::WindFan;

namespace {

class MoonPropsTest : public test::DriveFixture {
 protected:
  MoonPropsTest() {
    engine::Resources::AddSource(std::make_shared<test::ClipSource>(std::map<std::string, double>{
        {"float_up", 1.0}, {"star_twinkle", 1.0}, {"fan_blow", 1.0}, {"balloon_fly", 1.0}}));
    Drive(game::CarData(0));
    Settle();
    car->WakeUp();
  }

  engine::GameObject* Trigger(const char* name, engine::Vec3 at, engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
  }
  // A free ball of mass 10 with the given gravity scale, far from the car.
  engine::Rigidbody2D* Ball(engine::Vec3 at, float gravityScale = 1) {
    engine::GameObject* o = engine::GameObject::Create("Ball");
    o->transform().SetPosition(at);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetMass(10);
    body->SetGravityScale(gravityScale);
    return body;
  }
  float Gravity() const { return std::fabs(engine::Physics2D::gravity().y); }
};

// ---------------------------------------------------------------- low gravity

TEST_F(MoonPropsTest, InsideALowGravityZoneThingsFallWithItsShareOfGravity) {
  const engine::Vec3 c = CarPosition();
  struct Case {
    float gravity;  // the zone's share
    float scale;    // the ball's own gravity scale
    float expected; // share of the world's gravity the ball falls with inside
  };
  // A ball that floats by itself (scale 0) is left floating; one that rises (a bumped
  // balloon) rises more slowly.
  const Case cases[] = {{0.25f, 1, 0.25f}, {0, 1, 0}, {1, 1, 1}, {0.25f, 0, 0}, {0.5f, -1, -0.5f}};
  float x = c.x + 30;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gravity);
    auto* zone = Trigger("Zone", {x, c.y + 40, 0}, {6, 20})->AddComponent<LowGravityZone>();
    zone->gravity_ = k.gravity;
    engine::Rigidbody2D* inside = Ball({x, c.y + 40, 0}, k.scale);
    engine::Rigidbody2D* outside = Ball({x + 10, c.y + 40, 0}, k.scale);
    Frames(2);
    const float v0 = inside->velocity().y, w0 = outside->velocity().y;
    RunFor(0.5);
    const float fell = v0 - inside->velocity().y, fellOutside = w0 - outside->velocity().y;
    EXPECT_NEAR(fellOutside, k.scale * Gravity() * 0.5f, 0.3f);
    EXPECT_NEAR(fell, k.expected * Gravity() * 0.5f, 0.3f);
    EXPECT_EQ(zone->m_Inside.Count(), 1);
    x += 30;
  }
}

TEST_F(MoonPropsTest, TheCarFloatsInsideAndIsItsOwnWeightAgainOutside) {
  const engine::Vec3 c = CarPosition();
  auto* zone = Trigger("Zone", {c.x, c.y + 10, 0}, {8, 30})->AddComponent<LowGravityZone>();
  Frames(2);
  EXPECT_EQ(zone->GetState(), LowGravityZone::State::Floating);
  EXPECT_EQ(zone->m_Inside.Count(), 3) << "the body and its two wheels, each once";

  // Lifted off the ground inside, the car comes down four times as slowly.
  car->transform().SetPosition(c + engine::Vec3{0, 6, 0});
  car->WakeUp();
  Frames(2);
  const float v0 = Body()->velocity().y;
  RunFor(0.4);
  EXPECT_NEAR(v0 - Body()->velocity().y, 0.25f * Gravity() * 0.4f, 0.4f);

  // Driven out of the zone, the zone lets it go and holds nothing up any more.
  car->transform().SetPosition(c + engine::Vec3{20, 0, 0});
  car->WakeUp();
  Frames(3);
  EXPECT_EQ(zone->GetState(), LowGravityZone::State::Waiting);
  EXPECT_EQ(zone->m_Inside.Count(), 0);
  EXPECT_EQ(zone->m_CarColliders, 0);
}

// ---------------------------------------------------------------- floating star

class FloatingStarTest : public MoonPropsTest {
 protected:
  FloatingStar* MakeStar(engine::Vec3 at) {
    engine::GameObject* o = engine::GameObject::Create("Star");
    o->transform().SetPosition(at);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetMass(40);
    body->SetGravityScale(0);
    engine::GameObject* glow = engine::GameObject::Create("Glow", o);
    auto* star = o->AddComponent<FloatingStar>();
    star->glow_ = glow->AddComponent<engine::SpriteRenderer>();
    return star;
  }
};

TEST_F(FloatingStarTest, ABumpSetsItTwinklingAndAPushedStarDriftsBackHome) {
  const engine::Vec3 at = CarPosition() + engine::Vec3{3, 0.3f, 0};
  FloatingStar* star = MakeStar(at);
  FloatingStar* far = MakeStar(at + engine::Vec3{0, 30, 0});
  Frames(1);
  EXPECT_FALSE(star->glow_->enabled()) << "dark until bumped";
  Roll(8);
  RunFor(0.5);
  EXPECT_EQ(star->GetState(), FloatingStar::State::Twinkling);
  EXPECT_TRUE(star->glow_->enabled());
  EXPECT_EQ(star->m_Twinkles, 1);
  EXPECT_EQ(far->GetState(), FloatingStar::State::Drifting);
  const auto* type = engine::Registry::Instance().Find("FloatingStar");
  EXPECT_EQ(type->FindField("m_State")->write(*star), "Twinkling") << "scripts read the state by name";

  // The car backs off, so that it bumps the star no more.
  Roll(0);
  car->transform().SetPosition(CarPosition() - engine::Vec3{12, 0, 0});
  car->WakeUp();
  RunFor(star->twinkleTime_);
  EXPECT_EQ(star->GetState(), FloatingStar::State::Drifting);
  EXPECT_FALSE(star->glow_->enabled());

  // Put far off its place and left alone, a star comes back to drift round its home.
  const engine::Vec3 home = far->m_Home;
  far->m_Body->SetPosition({home.x, home.y + 12});
  RunFor(6);
  const engine::Vec2 p = far->m_Body->position();
  EXPECT_LT(std::hypot(p.x - home.x, p.y - home.y), far->drift_ + 0.6f);
}

TEST_F(FloatingStarTest, ATwinkleRunsItsTimeOnceHoweverOftenItIsBumped) {
  FloatingStar* star = MakeStar(CarPosition() + engine::Vec3{0, 30, 0});
  Frames(1);
  star->SetState(FloatingStar::State::Twinkling);
  RunFor(0.5);
  star->SetState(FloatingStar::State::Twinkling);  // bumped again while it twinkles
  EXPECT_EQ(star->m_Twinkles, 1);
  RunFor(star->twinkleTime_ - 0.4);
  EXPECT_EQ(star->GetState(), FloatingStar::State::Drifting) << "the second bump did not start it over";
  star->gameObject()->SendMessage("Twinkle");  // a finger's tap
  EXPECT_EQ(star->GetState(), FloatingStar::State::Twinkling);
  EXPECT_EQ(star->m_Twinkles, 2);
}

TEST_F(FloatingStarTest, AStarWithoutAWeightlessDynamicBodyIsAFault) {
  struct Case {
    bool body;
    engine::RigidbodyType2D type;
    float scale;
    const char* fault;  // "" when sound
  };
  const Case cases[] = {{true, engine::RigidbodyType2D::Dynamic, 0, ""},
                        {false, engine::RigidbodyType2D::Dynamic, 0, "needs a Rigidbody2D"},
                        {true, engine::RigidbodyType2D::Kinematic, 0, "must be dynamic"},
                        {true, engine::RigidbodyType2D::Dynamic, 1, "gravity scale 0"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fault);
    engine::GameObject* o = engine::GameObject::Create("Star");
    if (k.body) {
      auto* body = o->AddComponent<engine::Rigidbody2D>();
      body->SetBodyType(k.type);
      body->SetGravityScale(k.scale);
    }
    const std::string fault = o->AddComponent<FloatingStar>()->Fault();
    if (*k.fault) EXPECT_NE(fault.find(k.fault), std::string::npos) << fault;
    else EXPECT_EQ(fault, "");
  }
}

// ---------------------------------------------------------------- wind fan

class WindFanTest : public MoonPropsTest {
 protected:
  // A fan whose wind box (12 by 6) starts at `from` and blows at `angle` degrees.
  WindFan* MakeFan(engine::Vec3 from, float angle = 0) {
    engine::GameObject* o = engine::GameObject::Create("Fan");
    o->transform().SetPosition(from);
    const float a = angle * 3.1415927f / 180;
    engine::GameObject* wind = Trigger("Wind", from + engine::Vec3{6 * std::cos(a), 6 * std::sin(a), 0}, {12, 6});
    wind->transform().SetParent(&o->transform());
    wind->transform().SetEulerAngles({0, 0, angle});
    engine::GameObject* blades = engine::GameObject::Create("Blades", o);
    engine::GameObject* gust = engine::GameObject::Create("Gust", wind);
    gust->AddComponent<engine::SpriteRenderer>();
    auto* fan = o->AddComponent<WindFan>();
    fan->wind_ = wind;
    fan->blades_ = blades;
    fan->gusts_ = {gust};
    return fan;
  }
};

TEST_F(WindFanTest, ItBlowsOnlyOnceTheCarIsInItsWindAndPushesWhatFloatsThere) {
  const engine::Vec3 c = CarPosition();
  // The car waits outside the wind; a resting balloon floats inside it.
  WindFan* fan = MakeFan(c + engine::Vec3{3, 0, 0});
  engine::Rigidbody2D* balloon = Ball(c + engine::Vec3{9, 2.5f, 0}, 0);
  Frames(2);
  RunFor(1);
  EXPECT_EQ(fan->GetState(), WindFan::State::Still);
  EXPECT_FLOAT_EQ(balloon->velocity().x, 0) << "no wind before the car comes";

  car->transform().SetPosition(c + engine::Vec3{5, 0, 0});
  car->WakeUp();
  Frames(2);
  EXPECT_EQ(fan->GetState(), WindFan::State::Blowing);
  EXPECT_TRUE(game::Mgr::Audio()->IsPlaying("fan_blow"));
  const float bladesAt = fan->blades_->transform().localEulerAngles().z;
  RunFor(WindFan::kSpinUp + 0.5);
  EXPECT_FLOAT_EQ(fan->m_Power, 1);
  EXPECT_GT(balloon->velocity().x, 2) << "the balloon is carried along the wind";
  EXPECT_NEAR(balloon->velocity().y, 0, 0.01f) << "straight along it";
  EXPECT_NE(fan->blades_->transform().localEulerAngles().z, bladesAt) << "the blades turn";
  EXPECT_FLOAT_EQ(fan->gusts_[0]->GetComponent<engine::SpriteRenderer>()->color.a, 1);
}

TEST_F(WindFanTest, OnceTheCarHasLeftItCalmsDownAndStopsUnlessTheCarComesBack) {
  const engine::Vec3 c = CarPosition();
  WindFan* fan = MakeFan(c + engine::Vec3{-3, 0, 0});
  fan->calmTime_ = 1;
  Frames(2);
  RunFor(1);
  ASSERT_EQ(fan->GetState(), WindFan::State::Blowing);

  car->transform().SetPosition(c + engine::Vec3{30, 0, 0});
  car->WakeUp();
  Frames(3);
  EXPECT_EQ(fan->GetState(), WindFan::State::Calming);
  RunFor(0.5);
  EXPECT_NEAR(fan->m_Power, 0.5f, 0.05f);
  car->transform().SetPosition(c);  // back into the wind while it calms
  car->WakeUp();
  Frames(3);
  EXPECT_EQ(fan->GetState(), WindFan::State::Blowing);
  EXPECT_GT(fan->m_Power, 0.4f) << "it blows up again from where it was";

  car->transform().SetPosition(c + engine::Vec3{30, 0, 0});
  car->WakeUp();
  RunFor(1.2);
  EXPECT_EQ(fan->GetState(), WindFan::State::Still);
  EXPECT_FLOAT_EQ(fan->m_Power, 0);
  EXPECT_FALSE(game::Mgr::Audio()->IsPlaying("fan_blow"));
  EXPECT_FLOAT_EQ(fan->gusts_[0]->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "its gusts are gone";
}

// Real wind: hardest on what stands still, less on what goes with it, nothing on what goes as
// fast as the wind or faster, and no harder on what goes against it than on what stands.
TEST_F(WindFanTest, ItPushesAThingLessTheFasterItGoesWithTheWindAndNeverPastItsSpeed) {
  const engine::Vec3 c = CarPosition();
  WindFan* fan = MakeFan(c + engine::Vec3{-3, 0, 0});
  fan->speed_ = 10;
  struct Case {
    float vx;     // the ball's own speed along the wind
    float share;  // of the full push it gets
  };
  const Case cases[] = {{0, 1}, {5, 0.5f}, {10, 0}, {14, 0}, {-5, 1}};
  std::vector<engine::Rigidbody2D*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) balls.push_back(Ball(c + engine::Vec3{1 + 1.6f * i, 2, 0}, 0));
  Frames(2);
  RunFor(WindFan::kSpinUp + 0.1);
  ASSERT_FLOAT_EQ(fan->m_Power, 1);
  for (size_t i = 0; i < std::size(cases); ++i) balls[i]->SetVelocity({cases[i].vx, 0});
  RunFor(0.05);
  const float full = balls[0]->velocity().x - cases[0].vx;
  ASSERT_GT(full, 0.3f);
  for (size_t i = 1; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].vx);
    EXPECT_NEAR(balls[i]->velocity().x - cases[i].vx, cases[i].share * full, 0.05f * full);
  }
}

TEST_F(WindFanTest, ATiltedWindPushesTheCarUpAndAlongAllAlikeForItsWeight) {
  const engine::Vec3 c = CarPosition();
  WindFan* fan = MakeFan(c + engine::Vec3{-4, -1, 0}, 45);
  fan->force_ = 30;  // three times gravity: up and along at 21 each
  fan->speed_ = 50;
  engine::Rigidbody2D* ball = Ball(c + engine::Vec3{1, 4, 0}, 0);
  Frames(2);
  RunFor(WindFan::kSpinUp);
  const float vy = Body()->velocity().y;
  RunFor(0.2);
  EXPECT_GT(Body()->velocity().y, vy + 0.5f) << "the car is lifted off the road";
  EXPECT_NEAR(ball->velocity().x, ball->velocity().y, 0.1f) << "a free ball goes at 45 degrees";
  EXPECT_GT(ball->velocity().x, 2);
}

TEST_F(WindFanTest, AWindWithoutATriggerBoxIsAFault) {
  WindFan* fan = MakeFan(CarPosition() + engine::Vec3{0, 40, 0});
  EXPECT_EQ(fan->Fault(), "");
  fan->wind_->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(false);
  EXPECT_NE(fan->Fault().find("no trigger box"), std::string::npos);
  fan->wind_ = engine::GameObject::Create("Bare Wind");
  EXPECT_NE(fan->Fault().find("no trigger box"), std::string::npos);
}

}  // namespace
