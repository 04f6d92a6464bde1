// Jobs on SDL's worker threads: they run elsewhere, are counted until they end, and leave
// nothing of SDL's behind (the sanitised build reports a thread's leftover error text).
#include "engine/platform/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "engine/platform/file_stream.h"

namespace engine {
namespace {

// Waits in real time for the jobs to end; a job that never ends fails the test after 30 s.
bool AllEnded() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (BackgroundWork::Running() > 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return BackgroundWork::Running() == 0;
}

TEST(BackgroundWork, JobsRunOnThreadsOfTheirOwnAndCountUntilTheyEnd) {
  ASSERT_TRUE(AllEnded());
  std::atomic<bool> release{false};
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> ran{0};
  constexpr int kJobs = 8;
  for (int i = 0; i < kJobs; ++i)
    BackgroundWork::Start("test job", [&] {
      {
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
      }
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++ran;
    });
  EXPECT_EQ(BackgroundWork::Running(), kJobs) << "held jobs still count";
  release = true;
  ASSERT_TRUE(AllEnded());
  EXPECT_EQ(ran.load(), kJobs);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(threads.size(), static_cast<size_t>(kJobs)) << "all held at once, so each had a thread";
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(BackgroundWork, JobsThatEndAsTheyStartAreAllCountedAndCrashNothing) {
  // A job that ends while its start is still handing the thread over is the race that a
  // detached SDL thread loses: it frees its record under the starter. One run in a handful
  // crashed that way with the machine busy; thousands of empty jobs make the moment common.
  std::atomic<int> ran{0};
  constexpr int kJobs = 3000;
  for (int i = 0; i < kJobs; ++i) BackgroundWork::Start("short job", [&] { ++ran; });
  ASSERT_TRUE(AllEnded());
  EXPECT_EQ(ran.load(), kJobs);
}

TEST(BackgroundWork, AFailedOpenOnAWorkerLeavesNothingBehind) {
  // SDL keeps the error text of a failed open per thread; a thread it did not start would
  // keep it past its end (the leak check of the sanitised build sees that).
  std::atomic<int> missing{0};
  for (int i = 0; i < 4; ++i)
    BackgroundWork::Start("test read", [&] {
      if (FileStream::ReadAll("/no/such/folder/pack.tcspack", 100).status == FileStream::ReadStatus::Missing) ++missing;
    });
  ASSERT_TRUE(AllEnded());
  EXPECT_EQ(missing.load(), 4);
}

}  // namespace
}  // namespace engine
