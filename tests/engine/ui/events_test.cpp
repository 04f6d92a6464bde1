// Which object hears a touch, and what it hears, decides every button and drag of the game.
#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_texture.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using engine::Vec2;
using test::Recorder;

// Puts fingers down on small scenes of widgets and world sprites and checks which object heard
// what, in what order and with which data. Down, Move and Up each inject one pointer event and run
// one frame, so a check can follow at once. The Recorder on a target logs what it hears. Positions
// become pixels through ScreenOfUI (0.72 per UI unit) or ScreenOfWorld (72 per world unit), so a
// default Widget of 200 units covers 144 pixels.
class UIEvents : public test::UIScene {};

// Both stand at pixel (640, 360). The world object's sorting order of 100 does not beat the
// widget's depth of 0: the UI is asked first, whatever the numbers.
TEST_F(UIEvents, AUiWidgetOverAWorldObjectTakesTheTouch) {
  Recorder* world = WorldThing("Car", {0, 0}, 100);
  Recorder* ui = Widget("Button", {0, 0}, 0);
  Down(ScreenOfUI({0, 0}));
  Up(ScreenOfUI({0, 0}));
  EXPECT_EQ(ui->log, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_TRUE(world->log.empty());
  EXPECT_EQ(ui->camera, root->camera());
}

TEST_F(UIEvents, WithoutAWidgetThereTheWorldObjectHearsItThroughTheMainCamera) {
  Recorder* world = WorldThing("Car", {3, 0});
  Widget("Button", {0, 0}, 0);
  // The car is at pixel 640 + 3 * 72 = 856, while the button ends at 640 + 100 * 0.72 = 712, so
  // this touch misses the widget.
  Vec2 p = ScreenOfWorld({3, 0});
  Down(p);
  Up(p);
  EXPECT_EQ(world->log, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_EQ(world->camera, mainCamera);
  EXPECT_NEAR(world->hit.x, 3, 0.02f);
  EXPECT_NEAR(world->hit.y, 0, 0.02f);
}

TEST_F(UIEvents, TheDeepestWidgetWinsWhateverTheOrderTheyWereMadeIn) {
  struct Case {
    int firstDepth, secondDepth;
    bool firstWins;
  };
  for (Case c : {Case{5, 1, true}, Case{1, 5, false}, Case{-3, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.firstDepth << " vs " << c.secondDepth);
    Recorder* a = Widget("A", {0, 0}, c.firstDepth);
    Recorder* b = Widget("B", {50, 0}, c.secondDepth);  // overlapping
    // A covers -100 to 100 and B -50 to 150, so 25 is on both and only depth can decide. The
    // larger number wins: 0 beats -3.
    Down(ScreenOfUI({25, 0}));
    Up(ScreenOfUI({25, 0}));
    EXPECT_EQ(a->Count("click"), c.firstWins ? 1 : 0);
    EXPECT_EQ(b->Count("click"), c.firstWins ? 0 : 1);
    // Both must go before the next case, or its touch would meet the old widgets as well.
    engine::DestroyImmediate(a->gameObject());
    engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(UIEvents, AmongWorldObjectsTheHigherSortingOrderWins) {
  Recorder* low = WorldThing("Low", {0, 0}, 1);
  Recorder* high = WorldThing("High", {0.3f, 0}, 7);
  // Low spans -0.5 to 0.5 and High -0.2 to 0.8, so 0.15 is on both.
  Down(ScreenOfWorld({0.15f, 0}));
  EXPECT_EQ(high->Count("press"), 1);
  EXPECT_EQ(low->Count("press"), 0);
}

TEST_F(UIEvents, AHeldFingerPassingOtherObjectsTellsEachOfThemWhatIsDragged) {
  Recorder* a = Widget("A", {-300, 0}, 0);
  Recorder* b = Widget("B", {0, 0}, 0);
  Recorder* c = Widget("C", {300, 0}, 0);
  Down(ScreenOfUI({-300, 0}));
  Move(ScreenOfUI({-250, 0}));  // still on A, past the drag threshold
  Move(ScreenOfUI({0, 0}));
  Move(ScreenOfUI({300, 0}));
  Up(ScreenOfUI({300, 0}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"over:A", "out:A"}));
  EXPECT_EQ(c->log, (std::vector<std::string>{"over:A", "drop:A"}));
  // The pressed object hears the drags, the release, but no click: it went up elsewhere.
  EXPECT_EQ(a->Count("dragstart"), 1);
  // One drag for each of the three moves; the lift, at the spot of the last move, adds none. The
  // first move's 36 pixels count too, which is why the sum reaches 432.
  EXPECT_EQ(a->Count("drag"), 3);
  EXPECT_EQ(a->Count("out:A"), 1);
  EXPECT_EQ(a->Count("release"), 1);
  EXPECT_EQ(a->Count("click"), 0);
  // The drags add up to the whole way the finger went.
  EXPECT_NEAR(a->dragSum.x, 600 * 0.72f, 0.01f);
}

TEST_F(UIEvents, ClicksStopAfterADragBeyondTheThresholdOnlyWhenBasedOnDelta) {
  struct Case {
    const char* name;
    bool setBasedOnDelta;
    float move;  // UI units, and back
    int clicks;
  };
  // The threshold is in screen pixels. Divided by 0.72 it becomes UI units, which ScreenOfUI turns
  // back into pixels.
  const float threshold = engine::UISystem::Get().clickThreshold / 0.72f;
  for (Case c : {Case{"always", false, 150, 1}, Case{"based on delta, far", true, 150, 0},
                 Case{"based on delta, near", true, threshold * 0.8f, 1}}) {
    SCOPED_TRACE(c.name);
    // At 400 units wide the button still holds a finger at 150, so a lost click cannot come from
    // leaving it.
    Recorder* r = Widget("Button", {0, 0}, 0, 400);
    // The recorder asks for the other click rule from inside OnDrag, and only with this flag set.
    // The first case keeps the default rule and clicks even after 108 pixels.
    r->setClickOnDrag = c.setBasedOnDelta;
    r->setOnDrag = engine::ClickNotification::BasedOnDelta;
    Down(ScreenOfUI({0, 0}));
    Move(ScreenOfUI({c.move, 0}));
    Move(ScreenOfUI({0, 0}));  // back where it started: a click once lost stays lost
    Up(ScreenOfUI({0, 0}));
    EXPECT_EQ(r->Count("click"), c.clicks) << testing::PrintToString(r->log);
    engine::DestroyImmediate(r->gameObject());
  }
}

TEST_F(UIEvents, EventsCarryTheTouchOfTheFingerThatMadeThem) {
  Recorder* a = Widget("A", {-300, 0}, 0);
  Recorder* b = Widget("B", {300, 0}, 0);
  Down(ScreenOfUI({-300, 0}), 0);
  Down(ScreenOfUI({300, 0}), 3);
  // A recorder's touchId starts at -99, so 0 proves that the press of finger 0 arrived.
  EXPECT_EQ(a->touchId, 0);
  EXPECT_EQ(b->touchId, 3);
  Up(ScreenOfUI({300, 0}), 3);
  EXPECT_EQ(b->Count("click"), 1);
  EXPECT_EQ(a->Count("release"), 0);  // finger 0 is still down
  EXPECT_EQ(engine::UI::currentTouch(), nullptr);  // outside delivery there is no current touch
}

TEST_F(UIEvents, ClickHandlersCanBeAddedRemovedAndCleared) {
  Widget("Button", {0, 0}, 0);
  engine::GameObject* o = engine::GameObject::Find("UI Root/Button");
  ASSERT_NE(o, nullptr);
  auto* button = o->AddComponent<engine::UIButton>();
  std::vector<std::string> calls;
  int first = button->AddOnClick([&] { calls.push_back("first"); });
  button->AddOnClick([&] {
    calls.push_back("second");
    EXPECT_EQ(engine::UIButton::current(), button);
  });
  auto tap = [&] {
    Down(ScreenOfUI({0, 0}));
    Up(ScreenOfUI({0, 0}));
  };
  tap();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  button->RemoveOnClick(first);
  tap();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  // A handler that disarms the button on its first tap (double taps start nothing twice).
  button->SetOnClick([&] {
    calls.push_back("once");
    // This empties the handler list while the button is still running a handler from it, so the
    // button has to bear changes to the list in the middle of a click.
    button->ClearOnClick();
  });
  tap();
  tap();
  EXPECT_EQ(calls.back(), "once");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "once"), 1);
  EXPECT_FALSE(button->hasOnClick());
}

TEST_F(UIEvents, ListenerCallbacksGetTheObjectAndTheArgument) {
  Widget("Swatch", {0, 0}, 0);
  engine::GameObject* o = engine::GameObject::Find("UI Root/Swatch");
  // The object has no listener yet, so this call adds one, and later calls must return the same
  // one.
  auto* listener = engine::UIEventListener::Get(o);
  EXPECT_EQ(engine::UIEventListener::Get(o), listener);  // one per object
  std::vector<bool> presses;
  listener->onPress.Subscribe([&](engine::GameObject* who, bool down) {
    EXPECT_EQ(who, o);
    presses.push_back(down);
  });
  Down(ScreenOfUI({0, 0}));
  Up(ScreenOfUI({0, 0}));
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(UIEvents, TouchesOutsideAPanelsClipRectangleMissItsWidgets) {
  engine::GameObject* panelObject = engine::UI::AddChild(root->gameObject(), "Panel");
  auto* panel = panelObject->AddComponent<engine::UIPanel>();
  panel->clipping = true;
  panel->clipSize = {200, 200};
  Recorder* r = Widget("Item", {0, 0}, 0, 400);
  // Widget puts its object directly under the root; it has to move beneath the panel for the clip
  // to apply.
  r->gameObject()->transform().SetParent(&panelObject->transform(), false);
  // The clip reaches 100 units either side of the centre and the widget 200, so 150 tests the clip
  // and 50 is the control that must be heard.
  Down(ScreenOfUI({150, 0}));  // on the widget, outside the clip
  Up(ScreenOfUI({150, 0}));
  Down(ScreenOfUI({50, 0}));
  Up(ScreenOfUI({50, 0}));
  EXPECT_EQ(r->Count("press"), 1);
}

TEST_F(UIEvents, InactiveOrDestroyedObjectsHearNothing) {
  Recorder* r = Widget("Button", {0, 0}, 0);
  r->gameObject()->SetActive(false);
  Down(ScreenOfUI({0, 0}));
  Up(ScreenOfUI({0, 0}));
  r->gameObject()->SetActive(true);
  EXPECT_TRUE(r->log.empty());
  // Destroyed while pressed: the release goes nowhere and nothing breaks.
  Down(ScreenOfUI({0, 0}));
  // The recorder goes with its object, so r is not read from here on; the check asks the UI system
  // instead.
  engine::DestroyImmediate(r->gameObject());
  Up(ScreenOfUI({0, 0}));
  EXPECT_EQ(engine::UISystem::Get().activeTouchCount(), 0);
}

TEST_F(UIEvents, DestroyAllWidgetsTakesSpritesTexturesAndListenersButNotTheirObjects) {
  Widget("Sprite", {0, 0}, 0);
  engine::GameObject* tex = engine::UI::AddChild(root->gameObject(), "Texture");
  tex->AddComponent<engine::UITexture>();
  engine::UIEventListener::Get(tex);
  engine::GameObject* off = engine::UI::AddChild(root->gameObject(), "Off");
  off->AddComponent<engine::UISprite>();
  off->SetActive(false);
  engine::GameObject* kept = engine::GameObject::Create("Kept");
  engine::CurrentEngine().DontDestroyOnLoad(kept);
  kept->AddComponent<engine::UISprite>();

  // The four are the sprite on "Sprite", the texture and the listener on "Texture", and the sprite
  // on "Kept", which DontDestroyOnLoad does not spare.
  EXPECT_EQ(engine::UI::DestroyAllWidgets(), 4);
  EXPECT_EQ(engine::GameObject::Find("UI Root/Sprite")->GetComponent<engine::UISprite>(), nullptr);
  EXPECT_EQ(tex->GetComponent<engine::UITexture>(), nullptr);
  EXPECT_EQ(tex->GetComponent<engine::UIEventListener>(), nullptr);
  EXPECT_EQ(kept->GetComponent<engine::UISprite>(), nullptr);
  EXPECT_NE(off->GetComponent<engine::UISprite>(), nullptr);  // inactive: left alone
  EXPECT_TRUE(tex->IsAlive());
}

TEST_F(UIEvents, AddChildResetsTheTransformAndTakesTheParentsLayer) {
  engine::Prefab prefab;
  prefab.root = std::make_unique<engine::GameObject>("Item");
  prefab.root->transform().SetLocalPosition({5, 6, 7});
  prefab.root->transform().SetLocalScale({3, 3, 3});
  prefab.root->transform().SetLocalEulerAngles({0, 0, 40});
  prefab.root->AttachChild(std::make_unique<engine::GameObject>("Inner"));
  engine::GameObject* child = engine::UI::AddChild(root->gameObject(), &prefab);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent(), root->gameObject());
  EXPECT_EQ(child->transform().localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(child->transform().localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(child->transform().localRotation(), engine::Quat{});
  EXPECT_EQ(child->layer(), engine::UI::UILayer());
  // The layer must reach the prefab's inner objects too, not just its root.
  EXPECT_EQ(child->children()[0]->layer(), engine::UI::UILayer());
  EXPECT_EQ(engine::UI::AddChild(nullptr, &prefab), nullptr);
}

}  // namespace
