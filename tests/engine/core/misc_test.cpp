// Events, messages, components by type, layers, random numbers and the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Small tests of engine services, each independent of the others. Event and Log are checked
// through callbacks that append to a list, whose order and content are then compared. The message
// and component tests build a short object tree around Listener, which answers one message name,
// and Other, which answers none. Layers and random numbers are checked by calling them twice and
// comparing the results.
TEST(Event, UnsubscribingDuringARaiseSkipsThatListenerAddingWaits) {
  Event<int> event;
  std::vector<std::string> heard;
  // Captured by reference because the token is known only after the first listener has been
  // subscribed; the lambda reads it when the raise runs.
  int second = 0;
  event.Subscribe([&](int v) {
    heard.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);
    event.Subscribe([&](int w) { heard.push_back("late " + std::to_string(w)); });
  });
  second = event.Subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });
  event.Raise(1);
  EXPECT_THAT(heard, ElementsAre("first 1"));
  heard.clear();
  // The first listener runs again, so it unsubscribes a token that is already gone and adds
  // another late listener. That one waits as well, which is why a single "late 2" is expected.
  event.Raise(2);
  EXPECT_THAT(heard, ElementsAre("first 2", "late 2"));
}

struct Listener final : Behaviour {
  std::vector<std::string> heard;
  // The handler is registered in Awake, so a Listener hears messages only once it has been awake
  // on an active object. An argument that is not a string is noted as "none".
  void Awake() override {
    OnMessage("FollowMe", [this](const MessageArg& arg) {
      heard.push_back(std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : "none");
    });
  }
};
struct Other final : Behaviour {};

TEST(Messages, SendReachesTheObjectBroadcastReachesActiveDescendants) {
  Engine engine;
  GameObject* car = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel", car);
  GameObject* hidden = GameObject::Create("Hidden", car);
  auto* onCar = car->AddComponent<Listener>();
  auto* onWheel = wheel->AddComponent<Listener>();
  auto* onHidden = hidden->AddComponent<Listener>();
  // Switched off only after its Listener has been added and has registered, so its silence below
  // comes from the broadcast skipping inactive objects.
  hidden->SetActive(false);
  car->AddComponent<Other>();

  car->SendMessage("FollowMe", std::string("boat"));
  car->SendMessage("NobodyListens");  // no receiver is required
  car->BroadcastMessage("FollowMe");
  EXPECT_THAT(onCar->heard, ElementsAre("boat", "none"));
  EXPECT_THAT(onWheel->heard, ElementsAre("none"));
  EXPECT_TRUE(onHidden->heard.empty());
}

TEST(Components, FoundByTypeOnTheObjectInChildrenAndInParents) {
  Engine engine;
  GameObject* car = GameObject::Create("Car");
  GameObject* body = GameObject::Create("Body", car);
  GameObject* light = GameObject::Create("Light", body);
  auto* l = light->AddComponent<Listener>();
  auto* o = car->AddComponent<Other>();
  EXPECT_EQ(car->GetComponentInChildren<Listener>(), l);
  EXPECT_EQ(light->GetComponentInParent<Other>(), o);
  EXPECT_EQ(body->GetComponent<Listener>(), nullptr);
  light->SetActive(false);
  // The light is inactive now, so the plain search passes it by; passing true brings it back.
  EXPECT_EQ(car->GetComponentInChildren<Listener>(), nullptr);
  EXPECT_EQ(car->GetComponentInChildren<Listener>(true), l);
  // Searching by the base class counts the car's own Other and the light's Listener: the object
  // searched from is included.
  EXPECT_EQ(car->GetComponentsInChildren<Behaviour>(true).size(), 2u);
}

TEST(Layers, NamesTakeFreeLayersAndRoundTrip) {
  Engine engine;
  EXPECT_EQ(engine.NameToLayer("Default"), 0);
  EXPECT_EQ(engine.NameToLayer("UI"), 5);
  int terrain = engine.NameToLayer("Terrain");
  // A new name gets a layer after the built-in UI at 5, and asking again must return the same
  // number.
  EXPECT_GE(terrain, 6);
  EXPECT_EQ(engine.NameToLayer("Terrain"), terrain);
  EXPECT_EQ(engine.LayerToName(terrain), "Terrain");
  // A number with no layer behind it gives an empty string.
  EXPECT_EQ(engine.LayerToName(40), "");
}

TEST(Random, IntegersExcludeTheTopFloatsIncludeBothEnds) {
  Random::Seed(7);
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    // The integer range is half open, so Range(0, 3) yields 0, 1 or 2.
    ASSERT_LT(v, 3);
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";

  Random::Seed(42);
  int a = Random::Range(0, 1000000);
  // Seeding again restarts the series, so the first draw must repeat.
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Log, SubscribersHearEachLevel) {
  std::vector<std::string> heard;
  Log::SetEcho(false);
  int token = Log::Subscribe([&](LogLevel level, const std::string& text) {
    heard.push_back(std::string(LogLevelName(level)) + " " + text);
  });
  Log::Info("a");
  Log::Warning("b");
  Log::Error("c");
  Log::Unsubscribe(token);
  Log::Info("d");
  // The echo setting is shared by the whole process, so it is put back for whatever runs next.
  Log::SetEcho(true);
  EXPECT_THAT(heard, ElementsAre("info a", "warning b", "error c"));
}

}  // namespace
