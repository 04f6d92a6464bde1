// Timed sequences: every wait kind, and how they end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/async_operation.h"
#include "engine/core/engine.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Runs short coroutines that each wait in one way and then write a line into a Journal. A test
// starts them on a Host through StartSequence, steps the engine with Frames and compares the lines
// written so far. At 1/60 s a frame, a 0.1 s wait takes about six frames, and the frame counts in
// the tests are chosen around that. Later tests end sequences early, by stopping them or by taking
// their host away.
constexpr float kFrame = 1.0f / 60.0f;

// Adds nothing to Behaviour; it is there to own sequences, which end with it.
class Host final : public Behaviour {};

// The two lists grow together: frames[i] is the engine's frame count when lines[i] was written.
struct Journal {
  std::vector<std::string> lines;
  std::vector<int64_t> frames;
  void Note(std::string what) {
    lines.push_back(std::move(what));
    frames.push_back(Engine::Current().time.frameCount);
  }
};

// The arguments are kept in the coroutine, but the journal is a plain pointer, so it must live as
// long as the sequence may still resume.
Sequence WaitThenNote(Journal* j, float seconds) {
  j->Note("begin");
  co_await WaitSeconds{seconds};
  j->Note("end");
}

Sequence RealWaitThenNote(Journal* j, float seconds) {
  co_await WaitRealSeconds{seconds};
  j->Note("real");
}

// Each pass of the loop takes one frame; with zero frames the note would be written at once, with
// no wait.
Sequence FramesThenNote(Journal* j, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  j->Note("frames");
}

Sequence EndOfFrameNote(Journal* j) {
  co_await EndOfFrame{};
  j->Note("end-of-frame");
}

Sequence UntilFlag(Journal* j, bool* flag) {
  // Captures the pointer, not its value, so a change to the caller's flag is seen the next time
  // the condition is checked.
  co_await Until([flag] { return *flag; });
  j->Note("flag");
}

Sequence AwaitOther(Journal* j, Behaviour* host) {
  // The inner sequence writes its "begin" inside this call, before the outer one starts to wait on
  // its id.
  SequenceId inner = host->StartSequence(WaitThenNote(j, 0.1f));
  co_await WaitSequence{inner};
  j->Note("after-inner");
}

// Held by shared_ptr, so the operation stays alive while the sequence waits on it.
Sequence AwaitOperation(Journal* j, std::shared_ptr<AsyncOperation> op) {
  co_await WaitDone(op);
  j->Note("op-done");
}

struct Fixture : ::testing::Test {
  Engine engine;
  Journal journal;
  // Members are built in order of declaration, so the engine must stay above this line for the
  // object to be created in it.
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

using Sequences = Fixture;

TEST_F(Sequences, BodyRunsAtOnceUpToItsFirstWait) {
  host->StartSequence(WaitThenNote(&journal, 1.0f));
  EXPECT_THAT(journal.lines, ElementsAre("begin"));
}

TEST_F(Sequences, ScaledWaitEndsOnTheFrameThatReachesItsTime) {
  host->StartSequence(WaitThenNote(&journal, 0.5f));
  Frames(29);
  EXPECT_THAT(journal.lines, ElementsAre("begin"));
  Frames(1);  // 30 frames of 1/60 s: exactly 0.5 s
  EXPECT_THAT(journal.lines, ElementsAre("begin", "end"));
}

TEST_F(Sequences, ZeroOrNegativeWaitEndsOnTheNextFrame) {
  for (float seconds : {0.0f, -1.0f}) {
    journal = {};
    host->StartSequence(WaitThenNote(&journal, seconds));
    // Even a wait of nothing suspends: "end" must not appear before a frame has run.
    EXPECT_THAT(journal.lines, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(journal.lines, ElementsAre("begin", "end")) << seconds;
  }
}

TEST_F(Sequences, TimeScaleZeroHoldsScaledWaitsButNotRealOnesOrFrames) {
  engine.time.timeScale = 0;
  host->StartSequence(WaitThenNote(&journal, 0.1f));
  host->StartSequence(RealWaitThenNote(&journal, 0.1f));
  host->StartSequence(FramesThenNote(&journal, 3));
  Frames(10);
  // Frames end at the third frame and the real wait at about the sixth, so ten frames cover both.
  // The scaled wait has made no progress.
  EXPECT_THAT(journal.lines, ElementsAre("begin", "frames", "real"));
  engine.time.timeScale = 1;
  // Seven frames are about 0.117 s, enough for the whole 0.1 s wait, which starts counting only
  // now.
  Frames(7);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "frames", "real", "end"));
}

TEST_F(Sequences, EndOfFrameResumesInTheSameFrame) {
  engine.Frame(kFrame);
  host->StartSequence(EndOfFrameNote(&journal));
  engine.Frame(kFrame);
  ASSERT_THAT(journal.lines, ElementsAre("end-of-frame"));
  // One frame ran before the sequence started, so a resume within the next frame is stamped 2; a
  // resume one frame late would give 3.
  EXPECT_EQ(journal.frames[0], 2);
}

TEST_F(Sequences, ConditionAndOtherSequencesAndOperations) {
  bool flag = false;
  auto op = std::make_shared<AsyncOperation>();
  host->StartSequence(UntilFlag(&journal, &flag));
  host->StartSequence(AwaitOther(&journal, host));
  host->StartSequence(AwaitOperation(&journal, op));
  // Three frames are 0.05 s, so the inner 0.1 s wait is still running and neither the flag nor the
  // operation is set.
  Frames(3);
  EXPECT_THAT(journal.lines, ElementsAre("begin"));
  flag = true;
  Frames(1);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "flag"));
  Frames(5);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "flag", "end", "after-inner"));
  op->isDone = true;
  Frames(1);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "flag", "end", "after-inner", "op-done"));
  // All four are gone, counting the inner sequence that AwaitOther started.
  EXPECT_EQ(engine.sequenceCount(), 0);
}

TEST_F(Sequences, ConditionAlreadyTrueDoesNotSuspend) {
  bool flag = true;
  host->StartSequence(UntilFlag(&journal, &flag));
  EXPECT_THAT(journal.lines, ElementsAre("flag"));
}

TEST_F(Sequences, EndWithTheirHostDestroyedOrDeactivated) {
  host->StartSequence(WaitThenNote(&journal, 0.1f));
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  other->StartSequence(WaitThenNote(&journal, 0.1f));
  EXPECT_EQ(engine.sequenceCount(), 2);
  DestroyImmediate(host->gameObject());
  other->gameObject()->SetActive(false);
  // No frame has run since, so both ways of losing the host must end the sequences at once.
  EXPECT_EQ(engine.sequenceCount(), 0);
  // Well past the 0.1 s wait, to show that neither one resumes later.
  Frames(20);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "begin"));
}

TEST_F(Sequences, StopOneAndStopAll) {
  SequenceId a = host->StartSequence(WaitThenNote(&journal, 0.1f));
  host->StartSequence(FramesThenNote(&journal, 2));
  host->StopSequence(a);
  EXPECT_FALSE(engine.IsRunning(a));
  Frames(10);
  EXPECT_THAT(journal.lines, ElementsAre("begin", "frames"));

  host->StartSequence(WaitThenNote(&journal, 0.1f));
  host->StartSequence(FramesThenNote(&journal, 2));
  host->StopAllSequences();
  Frames(10);
  // Only a third "begin" is added: it was written during StartSequence, before the stop.
  EXPECT_THAT(journal.lines, ElementsAre("begin", "frames", "begin"));
}

// Stops every sequence of the host while one of them is running. The body carries on to its next
// co_await, where it ends, so the last note is not reached.
Sequence StopsItsOwnHost(Journal* j, Behaviour* host) {
  co_await NextFrame{};
  host->StopAllSequences();
  j->Note("still running until it suspends");
  co_await NextFrame{};
  j->Note("never");
}

TEST_F(Sequences, StoppingItselfFromInsideIsSafe) {
  host->StartSequence(StopsItsOwnHost(&journal, host));
  Frames(3);
  EXPECT_THAT(journal.lines, ElementsAre("still running until it suspends"));
  EXPECT_EQ(engine.sequenceCount(), 0);
}

TEST_F(Sequences, InactiveHostStartsNothing) {
  host->gameObject()->SetActive(false);
  // The returned id tests false and the body is not entered at all, not even up to its first wait.
  EXPECT_FALSE(host->StartSequence(WaitThenNote(&journal, 0.1f)));
  EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
