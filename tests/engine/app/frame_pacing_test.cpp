// Headless frames paced as vsync paces a window's frames.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/frame_pacing.h"
#include "engine/app/options.h"

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

TEST(FramePacing, TheNextFrameWaitsForTheNextTickOfTheGrid) {
  struct Case {
    long long elapsedUs;
    int fps;
    long long waitNs;
  };
  const Case cases[] = {
      {0, 60, 16'666'666},       // on a tick: a whole tick
      {5'000, 60, 11'666'666},   // a short frame waits out the rest of its tick
      {20'000, 60, 13'333'333},  // an overrun frame waits for the next free tick, not a whole one
      {1'000, 60, 15'666'666},        // 1 ms in
      {999'999, 1, 1'000},         // 1 a second: the grid is whole seconds
      {3'600'000'000LL, 240, 4'166'666},  // an hour in: ticks of the grid still fall on whole ns
      {-5, 60, 16'666'666},      // a clock read before the first frame counts as its start
      {5'000, 0, 0},             // no pacing
  };
  for (const Case& c : cases) {
    const nanoseconds wait = engine::UntilNextTick(microseconds{c.elapsedUs}, c.fps);
    EXPECT_EQ(wait.count(), c.waitNs) << c.elapsedUs << " us at " << c.fps << " fps";
  }
}

TEST(FramePacing, TheOptionsTakeAFrameRateAndAFileForTheFrameTimes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int fps;
    std::string file;
  };
  const Case cases[] = {
      {{"--fps", "60", "--frame-times", "t.txt"}, true, 60, "t.txt"},
      {{"--fps", "240"}, true, 240, ""},
      {{"--fps", "0"}, false, 0, ""},
      {{"--fps", "241"}, false, 0, ""},
      {{"--fps", "6O"}, false, 0, ""},
      {{"--fps"}, false, 0, ""},
      {{"--frame-times"}, false, 0, ""},
  };
  for (const Case& c : cases) {
    engine::Options options;
    std::string error;
    EXPECT_EQ(engine::ParseOptions(c.args, options, error), c.ok) << c.args[0] << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options.fps, c.fps);
    EXPECT_EQ(options.frameTimesFile, c.file);
  }
}

}  // namespace
