// Every clip the game plays is baked, sounds, and is not too long or clipped.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/register.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

// Gives one name per line, skipping blank lines and those that start with #. If the list cannot be
// opened the result is empty, and the loops over it would check nothing, which is why a test of
// its own demands more than 60 names.
std::vector<std::string> ClipNames() {
  std::vector<std::string> names;
  std::ifstream in(TOYCAR_TEST_DIR "/../content/sounds/NAMES");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

struct Level {
  double rms = 0, peak = 0;
};

// Dividing by 32768 maps the 16-bit range onto -1 to 1, so the most negative sample gives a peak
// of exactly 1. A clip without samples reports 0 for both values instead of dividing by zero.
Level Measure(const AudioClip& clip) {
  Level l;
  double sum = 0;
  for (int16_t s : clip.samples()) {
    double v = s / 32768.0;
    sum += v * v;
    l.peak = std::max(l.peak, std::fabs(v));
  }
  l.rms = clip.samples().empty() ? 0 : std::sqrt(sum / static_cast<double>(clip.samples().size()));
  return l;
}

class BakedClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioComponents();
    Resources::SetRoot(TOYCAR_BUILD_DIR "/content");
  }
  void TearDown() override { Resources::Reset(); }
  Engine engine;
};

TEST_F(BakedClipsTest, NameListIsNotEmpty) { EXPECT_GT(ClipNames().size(), 60u); }

TEST_F(BakedClipsTest, EveryNamedClipIsBakedAudibleAndPlausible) {
  for (const std::string& name : ClipNames()) {
    SCOPED_TRACE(name);
    // A bare name is looked up under Audios, so pop becomes Audios/pop, while a name with a slash
    // is used as it stands.
    std::string resource = name.find('/') == std::string::npos ? "Audios/" + name : name;
    auto clip = Resources::Load<AudioClip>(resource);
    // Stops the whole test at the first clip that fails to load, since the lines below use the
    // pointer.
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), 0.05);
    EXPECT_LE(clip->length(), 20.0);
    Level level = Measure(*clip);
    EXPECT_GT(level.rms, 0.05);   // about -26 dBFS: clearly not silent
    EXPECT_LT(level.peak, 0.95);  // headroom kept: nothing clips
  }
}

TEST_F(BakedClipsTest, ClipsShareOneLoudness) {
  // Each starts at the far end of the 0 to 1 range of an RMS level, so the first clip measured
  // replaces both.
  double lo = 1, hi = 0;
  for (const std::string& name : ClipNames()) {
    std::string resource = name.find('/') == std::string::npos ? "Audios/" + name : name;
    auto clip = Resources::Load<AudioClip>(resource);
    if (!clip) continue;  // reported by the test above
    double rms = Measure(*clip).rms;
    lo = std::min(lo, rms);
    hi = std::max(hi, rms);
  }
  // 3 dB is a ratio of about 1.41 between the loudest and the quietest clip.
  EXPECT_LT(20 * std::log10(hi / lo), 3.0);  // within 3 dB of each other
}

}  // namespace
}  // namespace engine
