// Contact and visibility relays, visibility ranges and corner-button layout.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/physics/physics_types.h"
#include "game/core/animator_while_visible.h"
#include "game/core/contact_relay.h"
#include "game/core/corner_buttons.h"
#include "game/core/visibility_relay.h"
#include "game/core/visible_range.h"
#include "tests/engine/render/scene_helpers.h"
#include "tests/game/game_fixture.h"

using game::Collider2DEvent;
using game::VisibleRange;

namespace {

using RelayTest = test::GameFixture;

// Subscribers are called in the order they subscribed, and each is given the relay's own object.
// The separate exit event shows that the events keep separate lists.
TEST_F(RelayTest, EverySubscriberHearsEveryTriggerWithTheRelaysObject) {
  engine::GameObject* gate = engine::GameObject::Create("Gate");
  Collider2DEvent* relay = Collider2DEvent::Get(gate);
  // Get adds the component on the first call and hands back the same one afterwards, so callers
  // can share a relay without knowing of each other.
  EXPECT_EQ(Collider2DEvent::Get(gate), relay);
  EXPECT_EQ(gate->GetComponents<Collider2DEvent>().size(), 1u);
  std::vector<std::string> heard;
  relay->Event_TriggerEnter2D.Subscribe([&](engine::GameObject* go, engine::Collider2D*) { heard.push_back("a:" + go->name()); });
  relay->Event_TriggerEnter2D.Subscribe([&](engine::GameObject* go, engine::Collider2D*) { heard.push_back("b:" + go->name()); });
  relay->Event_ColliderExit2D.Subscribe([&](engine::GameObject* go, const engine::Collision2D&) { heard.push_back("exit:" + go->name()); });
  // The engine's callbacks are called directly, without physics. The collider is null, so the
  // subscribers here use only the object.
  relay->OnTriggerEnter2D(nullptr);
  relay->OnTriggerEnter2D(nullptr);
  relay->OnTriggerExit2D(nullptr);  // nobody listens: nothing happens
  relay->OnCollisionExit2D(engine::Collision2D{});
  EXPECT_THAT(heard, ::testing::ElementsAre("a:Gate", "b:Gate", "a:Gate", "b:Gate", "exit:Gate"));
}

// The sprite moves between x = 0, in view, and x = 30, out of view, with one frame after each move
// for the renderer to notice.
TEST_F(RelayTest, VisibilityEventsFollowTheCamerasAndStopAtQuit) {
  test::AddCamera(5);
  engine::SpriteRenderer* coin = test::AddSprite("Coin", test::SolidSprite({255, 255, 0, 255}), {30, 0, 0});
  auto* relay = game::VisibleEvent::Get(coin->gameObject());
  EXPECT_EQ(game::VisibleEvent::Get(coin->gameObject()), relay);
  int seen = 0, gone = 0;
  relay->Event_BecameVisible.Subscribe([&] { ++seen; });
  relay->Event_BecameInvisible.Subscribe([&] { ++gone; });
  Frames(1);
  coin->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(seen, 1);
  coin->transform().SetPosition({30, 0, 0});
  Frames(1);
  // Exactly one, so beginning off screen did not count as becoming invisible; only the change from
  // seen to unseen did.
  EXPECT_EQ(gone, 1);
  coin->transform().SetPosition({0, 0, 0});
  // Brings the coin back into view before the quit. Without this the last move would be no change,
  // and the count would stay at 1 for the wrong reason.
  Frames(1);
  engine->NotifyQuit();
  coin->transform().SetPosition({30, 0, 0});
  Frames(1);
  EXPECT_EQ(gone, 1) << "switched off when the application quits";
}

TEST_F(RelayTest, ARangeSwitchesItsPropByWhatTheCameraSees) {
  test::AddCamera(5);
  engine::GameObject* boat = engine::GameObject::Create("Boat");
  boat->transform().SetPosition({30, 0, 0});
  engine::SpriteRenderer* rangeSprite = test::AddSprite("Range", test::SolidSprite({0, 0, 0, 255}));
  engine::GameObject* range = rangeSprite->gameObject();
  // With false the child keeps its local position, so Range moves out to x = 30 with the boat and
  // begins off screen.
  range->transform().SetParent(&boat->transform(), false);
  range->AddComponent<VisibleRange>()->target_ = range;  // any object: the parent is what is toggled
  engine::GameObject* onScreen = test::AddSprite("Sign", test::SolidSprite({0, 0, 0, 255}))->gameObject();
  onScreen->AddComponent<VisibleRange>();  // no target: it only names itself
  Frames(3);
  EXPECT_FALSE(boat->activeSelf()) << "off screen at start";
  EXPECT_EQ(range->name(), "( -  - )   Range");
  // The range has left the boat for a root of its own. As a child it would be switched off along
  // with the boat, and then could never be seen again to switch it back on.
  EXPECT_EQ(range->parent()->name(), "Visible Root");
  EXPECT_EQ(onScreen->name(), "( 0 0 )   Sign");
  // Only the range moves. The boat is still at x = 30 and yet comes on, so the range's visibility
  // decides and not the boat's.
  range->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(boat->activeSelf());
  // The marker in front of the name is replaced at each change, not added to the one before.
  EXPECT_EQ(range->name(), "( 0 0 )   Range");
  range->transform().SetPosition({-30, 0, 0});
  Frames(1);
  EXPECT_FALSE(boat->activeSelf());
  EXPECT_EQ(range->name(), "( -  - )   Range");
}

// Covers both ways in: an object that comes into view later, and one already in view when the
// component is added.
TEST_F(RelayTest, AnAnimatorRunsOnlyWhileItsObjectIsSeen) {
  test::AddCamera(5);
  engine::SpriteRenderer* fish = test::AddSprite("Fish", test::SolidSprite({0, 0, 255, 255}), {30, 0, 0});
  auto* animator = fish->gameObject()->AddComponent<engine::Animator>();
  fish->gameObject()->AddComponent<game::AutoAnimatorEnable>();
  Frames(2);
  EXPECT_FALSE(animator->enabled());
  fish->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(animator->enabled());
  fish->transform().SetPosition({30, 0, 0});
  Frames(1);
  EXPECT_FALSE(animator->enabled());
  // Added once the object is already on screen, as the adventure adds it at its start.
  engine::SpriteRenderer* bird = test::AddSprite("Bird", test::SolidSprite({0, 0, 255, 255}), {0, 0, 0});
  auto* wings = bird->gameObject()->AddComponent<engine::Animator>();
  // This frame makes the bird visible before the component exists, so the component cannot count
  // on a later visibility event and has to cope with an object already seen.
  Frames(1);
  bird->gameObject()->AddComponent<game::AutoAnimatorEnable>();
  Frames(2);
  EXPECT_TRUE(wings->enabled());
}

// Only x depends on the kind of button; y and z stay as they were. None has no position of its
// own, so x keeps the 7 it was given.
TEST_F(RelayTest, CornerButtonsMoveToTheXOfTheirKind) {
  using Type = game::Detection::DeviceType;
  struct Case {
    Type type;
    float x;
  };
  for (Case c : {Case{Type::Home, 50}, Case{Type::Ad, -170}, Case{Type::AdClose, -432.3f}, Case{Type::Rate, -3.5f},
                 Case{Type::None, 7}}) {
    engine::GameObject* button = engine::GameObject::Create("Button");
    button->transform().SetLocalPosition({7, 8, 9});
    game::Detection::Adapter(button, c.type);
    EXPECT_FLOAT_EQ(button->transform().localPosition().x, c.x);
    EXPECT_FLOAT_EQ(button->transform().localPosition().y, 8);
    EXPECT_FLOAT_EQ(button->transform().localPosition().z, 9);
  }
}

}  // namespace
