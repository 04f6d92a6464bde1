// Props that answer a touch of the car with a pop: the mushroom, the dandelion, the
// coin, the box, the fireworks and the windmill.
#include <gmock/gmock.h>

#include "engine/particles/particle_system.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/animation_sounds.h"
#include "game/props/box.h"
#include "game/props/coin.h"
#include "game/props/dandelion.h"
#include "game/props/firework.h"
#include "game/props/mushroom.h"
#include "game/props/windmill.h"
#include "tests/game/props/scenery_fixture.h"

namespace {

using engine::Vec3;

// A touch, or a direct call, starts each prop's reaction, and the tests follow it through the
// animator state, the sounds and the prop's own flags until it is ready again. The animator states
// made here are empty, so the calls that would come during or at the end of an animation, such as
// AE_Open and End, are made by hand, after the touch or Open that begins it. Waits are chosen to
// fall just before or just after a prop's own delays. The coin, box and bone tests really drive
// the car into the prop.
class MushroomTest : public test::SceneryFixture {
 protected:
  // A mushroom `dx` right of the car with a top and `items` pieces inside.
  game::Mushroom* Make(float dx, int items) {
    engine::GameObject* go = Prop("Mushroom", dx, 1);
    Animate(go, R"({"states": {"Idle": {}, "Open": {}}})");
    engine::GameObject* land = engine::GameObject::Create("Land", go);
    land->transform().SetLocalPosition({0, 1, 0});
    land->AddComponent<engine::BoxCollider2D>()->SetSize({2, 0.3f});
    // Kinematic while at rest, so the top stays in place until the mushroom opens and throws it.
    land->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* mushroom = go->AddComponent<game::Mushroom>();
    mushroom->land_ = land;
    for (int i = 0; i < items; ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item", go);
      // Pieces sit 0.3 apart, so the second one is off centre and its return can be told from a
      // return to the middle.
      item->transform().SetLocalPosition({0.3f * static_cast<float>(i), 0.5f, 0});
      item->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::Load<engine::Sprite>("Textures/dot");
      item->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
      auto* body = item->AddComponent<engine::Rigidbody2D>();
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
      body->SetMass(1);
      mushroom->items_.emplace_back(body);
    }
    Frames(2);
    return mushroom;
  }
};

TEST_F(MushroomTest, OpensOnlyOnScreenAndOnlyOnceUntilItCloses) {
  game::Mushroom* far = Make(200, 1);
  far->Open();
  EXPECT_FALSE(far->m_IsOpen) << "off screen";
  EXPECT_TRUE(Sounds("cartoon_pop").empty());

  game::Mushroom* near = Make(4, 1);
  near->Open();
  EXPECT_TRUE(near->m_IsOpen);
  EXPECT_TRUE(near->gameObject()->GetComponent<engine::Animator>()->IsInState("Open"));
  Frames(1);
  EXPECT_EQ(Sounds("cartoon_pop").size(), 1u);
  // Puts the animator back by hand while the mushroom still counts as open. If a second Open were
  // let through, the state would change to Open again; without this step the two cases would look
  // alike.
  near->gameObject()->GetComponent<engine::Animator>()->Play("Idle");
  near->Open();
  Frames(1);
  EXPECT_TRUE(near->gameObject()->GetComponent<engine::Animator>()->IsInState("Idle")) << "a second Open while open";
  EXPECT_EQ(Sounds("cartoon_pop").size(), 1u);
}

TEST_F(MushroomTest, TheTopBouncesAndThePiecesFlyThenAllComeBack) {
  game::Mushroom* mushroom = Make(4, 2);
  // Taken before opening, because both the throw and the return are judged against these resting
  // places.
  const Vec3 land = mushroom->land_->transform().position();
  const Vec3 item = mushroom->items_[1]->transform().position();
  mushroom->Open();
  // Open only starts the animation and marks the mushroom open; this event is what throws the top
  // and the pieces and starts the closing delay.
  mushroom->AE_Open();
  // The check at 0.2 s falls inside the 0.3 s flight of the top. The later waits bring the total
  // to 0.35 s, when the top has been caught, and then to 1.25 s, just after the closing at 1.2 s.
  RunFor(0.2);
  auto* top = mushroom->land_->GetComponent<engine::Rigidbody2D>();
  EXPECT_FALSE(top->isKinematic());
  EXPECT_GT(top->transform().position().y, land.y + 0.3f) << "thrown up by the impulse";
  EXPECT_GT(mushroom->items_[1]->transform().position().y, item.y + 1) << "the pieces fly out";
  RunFor(0.15);
  EXPECT_TRUE(top->isKinematic()) << "caught again after 0.3 s";
  EXPECT_NEAR(top->transform().position().y, land.y, 1e-3);
  EXPECT_TRUE(mushroom->m_IsOpen);
  RunFor(0.9);
  EXPECT_FALSE(mushroom->m_IsOpen) << "closed 1.2 s after the event";
  EXPECT_TRUE(mushroom->items_[1]->isKinematic());
  EXPECT_NEAR(Vec3::Distance(mushroom->items_[1]->transform().position(), item), 0, 1e-3);
  // A kinematic body keeps moving at whatever velocity it has, so a piece put back with its speed
  // left on would slide away again.
  EXPECT_NEAR(mushroom->items_[1]->velocity().y, 0, 1e-4);
}

// Without pieces inside there is nothing whose return would close it: it closes all the same.
TEST_F(MushroomTest, AMushroomWithoutPiecesClosesAndOpensAgain) {
  game::Mushroom* mushroom = Make(4, 0);
  mushroom->Open();
  mushroom->AE_Open();
  // 1.1 s and then 1.3 s lie on either side of the same 1.2 s closing time that applies when there
  // are pieces.
  RunFor(1.1);
  EXPECT_TRUE(mushroom->m_IsOpen);
  RunFor(0.2);
  EXPECT_FALSE(mushroom->m_IsOpen);
  mushroom->Open();
  EXPECT_TRUE(mushroom->m_IsOpen) << "it can pop again";
}

TEST_F(MushroomTest, PopsByItselfEveryFewSecondsWhileOnScreen) {
  game::Mushroom* mushroom = Make(4, 1);
  // Nothing calls AE_Open here, so a mushroom that opened early is still open at 5.1 s and the
  // check cannot miss it.
  RunFor(5.1);
  EXPECT_TRUE(mushroom->m_IsOpen) << "the random call comes at most 5 s apart";
}

class DandelionTest : public test::SceneryFixture {
 protected:
  DandelionTest() {
    engine::GameObject* go = Prop("Flower", 3, 1);
    // FlyType starts at 0, outside the 1 to 5 a flight picks, so a flight that forgot to set it
    // would be noticed.
    animator = Animate(go, R"({"parameters": {"FlyType": 0}, "defaultState": "Idle",
                               "states": {"Idle": {}, "ReFly": {}}})");
    // The touch area is an object apart from the flower, and the dandelion listens to contacts
    // there. It needs no collider, since Enter calls the relay directly.
    area = engine::GameObject::Create("Enter");
    dandelion = go->AddComponent<game::Dandelion>();
    dandelion->enterTri_ = area;
    Frames(2);
  }
  engine::Animator* animator = nullptr;
  engine::GameObject* area = nullptr;
  game::Dandelion* dandelion = nullptr;
};

TEST_F(DandelionTest, FliesForTheCarItselfOnlyAndOnlyWhenReady) {
  EXPECT_FALSE(animator->enabled()) << "still until touched";
  EXPECT_NE(dandelion->gameObject()->GetComponent<game::AnimationSounds>(), nullptr) << "its flights can play sounds";
  // Tried before the car's own collider, while m_CanFly is still true and a wrongly accepted wheel
  // would clear it.
  Enter(area, WheelCollider());
  EXPECT_TRUE(dandelion->m_CanFly) << "a wheel is not the car";
  Enter(area, CarCollider());
  EXPECT_FALSE(dandelion->m_CanFly);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->IsInState("ReFly"));
  const int type = animator->GetInteger("FlyType");
  EXPECT_GE(type, 1);
  EXPECT_LE(type, 5);
  // Forced back to Idle so that a second flight, if one were allowed, would show as ReFly.
  animator->Play("Idle");
  Enter(area, CarCollider());
  EXPECT_TRUE(animator->IsInState("Idle")) << "touched again while flying";
}

TEST_F(DandelionTest, FadesAtTheEndOfItsFlightAndIsReadyAgainThreeSecondsLater) {
  Enter(area, CarCollider());
  // Stands in for the end of the flight animation; the fade and the three-second wait count from
  // here.
  dandelion->End();
  RunFor(0.4);
  auto* sprite = dandelion->gameObject()->GetComponent<engine::SpriteRenderer>();
  EXPECT_NEAR(sprite->color.a, 0, 1e-3);
  Enter(area, CarCollider());
  EXPECT_FALSE(dandelion->m_CanFly) << "faded, not ready";
  // Makes 3.1 s since End, just past the reset. The 0.6 s after that covers both the fade back in
  // and the animator's delayed switch-off.
  RunFor(2.7);
  EXPECT_TRUE(dandelion->m_CanFly);
  EXPECT_TRUE(animator->IsInState("Idle"));
  RunFor(0.6);
  EXPECT_NEAR(sprite->color.a, 1, 1e-3);
  EXPECT_FALSE(animator->enabled()) << "switched off 0.1 s after its reset";
}

// The animator goes off a tenth of a second after a reset; a flight begun in between
// must not be frozen half way, which would leave the dandelion unable to fly for good.
TEST_F(DandelionTest, AFlightStartedJustAfterTheResetIsNotFrozen) {
  dandelion->Reset();
  // The flight begins one frame after the reset, well inside the 0.1 s before the animator would
  // go off; the 0.2 s run then passes that moment.
  Frames(1);
  Enter(area, CarCollider());
  RunFor(0.2);
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(dandelion->m_CanFly);
}

class CoinAndBoxTest : public test::SceneryFixture {
 protected:
  void DriveRight(double seconds) {
    Down(Beside(300));
    RunFor(seconds);
    Up(Beside(300));
  }
  // Drives right until a clip of that name plays; false after 3 s.
  bool DriveUntil(const std::string& clip) {
    Down(Beside(300));
    // 180 frames are 3 s at 60 a second. The loop stops at the first frame with the sound, so
    // callers can look at the prop right after the touch.
    for (int i = 0; i < 180 && Sounds(clip).empty(); ++i) Frames(1);
    // Released whether or not the clip played, so the press does not last into the rest of the
    // test.
    Up(Beside(300));
    return !Sounds(clip).empty();
  }
};

TEST_F(CoinAndBoxTest, ACoinIsEatenOnceAndGoesAtTheEndOfItsAnimation) {
  engine::GameObject* go = Prop("Coin", 4, 0.2f);
  Animate(go, R"({"states": {"Idle": {}, "BeEat": {}}})");
  go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  auto* coin = go->AddComponent<game::Coin>();
  coin->money_ = go;
  // A weak reference, because the raw pointer must not be used once the coin has been destroyed;
  // this one turns false instead.
  engine::WeakRef<engine::GameObject> weak = go;
  Frames(1);
  ASSERT_TRUE(DriveUntil("coin_magic"));
  ASSERT_TRUE(weak);
  EXPECT_TRUE(go->GetComponent<engine::Animator>()->IsInState("BeEat"));
  // With its collider off, the coin cannot be touched a second time while BeEat plays.
  EXPECT_FALSE(go->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_EQ(Sounds("coin_magic").size(), 1u);
  EXPECT_GT(car->m_HappyTime, 0) << "the driver was asked to be happy";
  coin->End();
  Frames(1);
  EXPECT_FALSE(weak) << "gone at the end of BeEat";
}

TEST_F(CoinAndBoxTest, TheCarKnocksABoxOnceThenPassesAndItIsSolidAgainAfterLeavingTheScreen) {
  engine::GameObject* go = Prop("Box", 5, 0.6f);
  auto* collider = go->AddComponent<engine::BoxCollider2D>();
  collider->SetSize({1, 1});
  go->AddComponent<engine::Rigidbody2D>()->SetMass(3);
  go->AddComponent<game::Box>();
  Frames(1);
  ASSERT_TRUE(DriveUntil("hit_box"));
  // Checked at once, as the collision is ignored only a little later: were it ignored from the
  // first touch, the car would pass without knocking the box. By 0.15 s it is ignored for body and
  // wheels alike.
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(collider, BodyCollider())) << "the knock itself is felt";
  RunFor(0.15);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider, BodyCollider())) << "passable after the knock";
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider, WheelCollider()));
  // Kinematic, so that the box stays where it is put off screen and does not fall.
  go->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  go->transform().SetPosition({300, 5, 0});
  Frames(2);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(collider, BodyCollider())) << "solid again off screen";
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(collider, WheelCollider()));
}

TEST_F(CoinAndBoxTest, ABoneRattlesInsteadOfThumping) {
  engine::GameObject* go = Prop("Bone", 4, 0.4f);
  go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.5f});
  go->AddComponent<engine::Rigidbody2D>()->SetMass(3);
  // Chosen before the first frame; with isBox_ false the same component plays bone_touch in place
  // of hit_box.
  go->AddComponent<game::Box>()->isBox_ = false;
  Frames(1);
  EXPECT_TRUE(DriveUntil("bone_touch"));
  EXPECT_TRUE(Sounds("hit_box").empty());
}

TEST_F(CoinAndBoxTest, FireworksGoUpForTheCarEveryTimeAndTheWindmillCreaksForItsTag) {
  engine::GameObject* go = Prop("Fireworks", 3);
  engine::GameObject* burst = engine::GameObject::Create("Burst", go);
  auto* particles = burst->AddComponent<engine::ParticleSystem>();
  // Without this the particles could already be playing on their own, and isPlaying would say
  // nothing about the touch.
  particles->playOnAwake = false;
  auto* fireworks = go->AddComponent<game::Firework>();
  Frames(1);
  EXPECT_FALSE(particles->loop) << "each burst goes up once";
  ASSERT_EQ(fireworks->m_Particles.size(), 1u);
  Enter(go, WheelCollider());
  EXPECT_FALSE(particles->isPlaying());
  Enter(go, CarCollider());
  EXPECT_TRUE(particles->isPlaying());
  Frames(1);
  EXPECT_EQ(Sounds("fireworks_").size(), 1u);
  // Stopped first, so that playing after the next entry can only come from a new start.
  particles->Stop(true);
  Enter(go, CarCollider());
  EXPECT_TRUE(particles->isPlaying()) << "again at every entry";

  engine::GameObject* mill = Prop("Windmill", 6);
  mill->AddComponent<game::Windmill>();
  Frames(1);
  // A collision filled in by hand with nothing but the other object, which is all the windmill
  // needs to check the tag.
  engine::Collision2D hit;
  hit.gameObject = Prop("Rock", 20);
  game::Collider2DEvent::Get(mill)->OnCollisionEnter2D(hit);
  Frames(1);
  EXPECT_TRUE(Sounds("iron_wheel_rotate_").empty()) << "not tagged Car";
  hit.gameObject = car->gameObject();
  game::Collider2DEvent::Get(mill)->OnCollisionEnter2D(hit);
  Frames(1);
  EXPECT_EQ(Sounds("iron_wheel_rotate_").size(), 1u);
}

}  // namespace
