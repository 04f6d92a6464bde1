// Destruction: deferred, immediate, delayed, and while the engine walks its lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::WeakRef;
using test::AddRecorder;
using test::Recorder;
using ::testing::ElementsAre;

namespace {

// Checks when destroyed objects disappear and which callbacks they still get on the way. Recorders
// write each callback into a journal as "label:Callback", and the tests compare the whole
// sequence, so a missing, extra or misplaced call fails. Weak references show whether an object
// still counts as alive. Engine.Frame drives the updates and, at its end, the deferred
// destruction.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Destroy, DeferredWaitsForTheEndOfTheFrameImmediateDoesNot) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  AddRecorder(a, journal, "a");
  AddRecorder(b, journal, "b");
  // Gets the start-up callbacks over with, so that the cleared journal holds only what destruction
  // causes.
  engine.Frame(kFrame);
  journal.clear();
  WeakRef<GameObject> ra = a, rb = b;

  engine::Destroy(a);
  EXPECT_TRUE(ra) << "deferred destruction keeps the object until the frame ends";
  engine::DestroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_THAT(journal, ElementsAre("b:OnDisable", "b:OnDestroy"));

  journal.clear();
  engine.Frame(kFrame);
  EXPECT_FALSE(ra);
  // An object waiting for deferred destruction still gets its full last frame, and is disabled
  // only after LateUpdate.
  EXPECT_THAT(journal, ElementsAre("a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
}

TEST(Destroy, DelayCountsGameSecondsAndStopsWithTimeScaleZero) {
  Engine engine;
  WeakRef<GameObject> o = GameObject::Create("Smoke");
  engine::Destroy(o.Get(), 0.5f);
  // At 60 frames a second the delay of 0.5 is 30 frames. After 29 about 0.483 seconds have passed,
  // the 60 frames at time scale 0 add nothing, and the next normal frame completes the delay.
  for (int i = 0; i < 29; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(o);
  engine.time.timeScale = 0;
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(o);
  engine.time.timeScale = 1;
  engine.Frame(kFrame);
  EXPECT_FALSE(o);
}

TEST(Destroy, ChildrenAndComponentsReadAbsentWithTheirObject) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  WeakRef<Recorder> childRecorder = AddRecorder(child, journal, "c");
  WeakRef<GameObject> childRef = child;
  engine::DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childRecorder);
  // The child gets its own callbacks although only the parent was destroyed. No frame has run, so
  // Awake and OnEnable come straight from adding the recorder.
  EXPECT_THAT(journal, ElementsAre("c:Awake", "c:OnEnable", "c:OnDisable", "c:OnDestroy"));
}

TEST(Destroy, RemovingOneComponentLeavesTheObject) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* o = GameObject::Create("Car");
  Recorder* r = AddRecorder(o, journal, "r");
  engine::DestroyImmediate(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(o->IsAlive());
  engine.Frame(kFrame);
  // The component was removed before its first frame, so no update may appear after OnDestroy.
  EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"));
}

TEST(Destroy, DuringUpdateALaterBehaviourIsNotUpdatedAgain) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  Recorder* first = AddRecorder(GameObject::Create("First"), journal, "first");
  Recorder* second = AddRecorder(GameObject::Create("Second"), journal, "second");
  engine.Frame(kFrame);
  WeakRef<Recorder> secondRef = second;
  first->onUpdate = [&](Recorder&) {
    // The callback runs again in the second frame, when the other object is already gone. The weak
    // reference then reads as absent and the call is skipped.
    if (secondRef) engine::DestroyImmediate(secondRef->gameObject());
  };
  journal.clear();
  engine.Frame(kFrame);
  // There is no second:Update: the engine was still walking its list when the entry was removed,
  // and must skip it.
  EXPECT_THAT(journal, ElementsAre("first:Update", "second:OnDisable", "second:OnDestroy", "first:LateUpdate"));
  engine.Frame(kFrame);  // the emptied slot is compacted without harm
}

TEST(Destroy, DestroyingItselfInsideUpdateIsSafe) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  Recorder* r = AddRecorder(GameObject::Create("Self"), journal, "self");
  engine.Frame(kFrame);
  r->onUpdate = [](Recorder& self) {
    engine::DestroyImmediate(self.gameObject());
    self.Note("after");  // memory stays valid until the frame ends
  };
  journal.clear();
  engine.Frame(kFrame);
  // "after" follows OnDestroy, so the destruction ran inside the call. LateUpdate is missing
  // because the object was already destroyed.
  EXPECT_THAT(journal, ElementsAre("self:Update", "self:OnDisable", "self:OnDestroy", "self:after"));
}

TEST(Destroy, OnDestroyThatDestroysMoreIsFollowedThrough) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy into it
  Engine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  AddRecorder(b, journal, "b");
  Recorder* ra = AddRecorder(a, journal, "a");
  WeakRef<GameObject> bRef = b;
  // Asks for b to be destroyed while the engine is already carrying out the deferred destruction
  // of a. That request must be handled in the same frame, not left for the next one.
  ra->onDestroy = [&](Recorder&) { engine::Destroy(bRef.Get()); };
  engine::Destroy(a);
  engine.Frame(kFrame);
  EXPECT_FALSE(bRef);
}

TEST(Destroy, DestroyingTwiceOrAbsentIsHarmless) {
  Engine engine;
  GameObject* o = GameObject::Create("A");
  engine::Destroy(o);
  // The second request meets an object that is already waiting, and must not destroy it twice when
  // the frame ends.
  engine::Destroy(o);
  engine.Frame(kFrame);
  engine::Destroy(nullptr);
  engine::DestroyImmediate(nullptr);
  EXPECT_EQ(engine.activeScene().GetRootGameObjects().size(), 0u);
}

}  // namespace
