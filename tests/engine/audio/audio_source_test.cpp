/*
 * Plays generated clips through AudioSource components and checks the clock that decides when a
 * sound ends. Most tests step a headless engine at 60 frames a second, so a clip's length, pitch
 * and start offset turn into an exact number of frames. They cover looping, pausing, stopping,
 * disabling and destroying a source, and the count that AudioSystem keeps of playing sources. Two
 * clip tests check refused input, and the last test repeats the timing with a real mixer on SDL's
 * dummy driver.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A mono sawtooth that repeats after 50 samples and runs from -10000 to 9600, well inside the
// 16-bit range. The sample count sets the length: 0.5 s at 22050 is 11025 samples.
std::shared_ptr<AudioClip> ToneClip(double seconds, int rate = 22050) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  return AudioClip::FromSamples(std::move(samples), rate, 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Autoplay is switched off so that a test decides itself when the sound starts. The clip may be
  // null.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
    GameObject* go = engine.CreateObject("Audio:test");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
  // Frames run until the source stops, up to `limit`.
  int FramesUntilStopped(AudioSource* s, int limit = 1000) {
    // Runs a frame before each look, so the result is the number of the frame in which the sound
    // ended. It is -1 if the source was still playing at the limit.
    for (int i = 1; i <= limit; ++i) {
      engine.Frame(kFrame);
      if (!s->isPlaying()) return i;
    }
    return -1;
  }
  Engine engine;  // headless: no device, exact positions
};

TEST_F(AudioSourceTest, ClipLengthComesFromTheSampleCount) {
  // Samples of both channels are interleaved, so 66150 values are 33075 sample frames, and 33075 /
  // 22050 = 1.5 s.
  auto clip = AudioClip::FromSamples(std::vector<int16_t>(2 * 33075), 22050, 2);
  EXPECT_EQ(clip->sampleFrames(), 33075);
  EXPECT_DOUBLE_EQ(clip->length(), 1.5);
}

struct PitchCase {
  float pitch;
  int frames;  // 1 s clip at 60 frames per second
};

class AudioSourcePitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitchTest, StopsExactlyWhenTheClipHasPlayedAtItsPitch) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->pitch = GetParam().pitch;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Frames are 60 divided by the pitch: at 1.5 the one-second clip lasts 40.
  EXPECT_EQ(FramesUntilStopped(s), GetParam().frames);
  EXPECT_FLOAT_EQ(s->time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitchTest,
                         ::testing::Values(PitchCase{1, 60}, PitchCase{2, 30}, PitchCase{0.5f, 120}, PitchCase{1.5f, 40}));

TEST_F(AudioSourceTest, PitchChangedWhilePlayingShortensTheRest) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);  // half the clip
  s->SetPitch(2);
  // Half a second of the clip is left, and at double pitch it takes 0.25 s, or 15 frames.
  EXPECT_EQ(FramesUntilStopped(s), 15);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingAndWrapsItsTime) {
  AudioSource* s = MakeSource(ToneClip(0.5));
  s->loop = true;
  s->Play();
  for (int i = 0; i < 100; ++i) engine.Frame(kFrame);  // 1.666 s: three loops and a third
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 100.0 / 60.0 - 1.5, 1e-4);
}

TEST_F(AudioSourceTest, TimeOffsetWhilePlayingSkipsThatMuch) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  s->SetTime(0.3f);
  EXPECT_FLOAT_EQ(s->time(), 0.3f);
  // 0.7 s remain after the jump, which is 42 frames.
  EXPECT_EQ(FramesUntilStopped(s), 42);
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWherePlayStarts) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->SetTime(0.5f);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  EXPECT_EQ(FramesUntilStopped(s), 30);
  s->Play();  // used once: the next Play starts from the beginning
  EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, LoopWithOffsetStartsThereAndLoopsWholeClips) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->loop = true;
  s->Play();
  s->SetTime(0.3f);
  for (int i = 0; i < 42; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(s->isPlaying());
  // 0.3 s plus 42 frames (0.7 s) is exactly one clip length, so the time has just wrapped. The
  // next 30 frames must then lead to 0.5, which shows that a loop returns to the clip's start and
  // not to the offset.
  EXPECT_NEAR(s->time(), 0, 1e-4);
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // 200 frames are over 3 s, longer than the clip, so a pause that let the clock run would be
  // noticed.
  for (int i = 0; i < 200; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioSourceTest, StopRewindsAndPlayStartsOver) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  s->Play();
  EXPECT_EQ(FramesUntilStopped(s), 60);
}

TEST_F(AudioSourceTest, GamePauseDoesNotHoldSoundsThatPlay) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  // With a time scale of 0 the sound must still take its 60 frames, so its clock follows unscaled
  // time.
  engine.time.timeScale = 0;
  EXPECT_EQ(FramesUntilStopped(s), 60);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsTheSound) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  engine.Frame(kFrame);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->SetEnabled(true);
  // Started again so that the object's deactivation has a playing sound to stop.
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(AudioSystem::Get().playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectTurnsActive) {
  GameObject* go = engine.CreateObject("Audio:loop");
  // Made inactive before the component is added, so there is time to set the clip before
  // playOnAwake, left at its default here, takes effect.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = ToneClip(0.5);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystem) {
  AudioSource* s = MakeSource(ToneClip(1.0));
  s->Play();
  EXPECT_EQ(AudioSystem::Get().playingCount(), 1);
  engine.DestroyImmediate(s->gameObject());
  engine.Frame(kFrame);
  EXPECT_EQ(AudioSystem::Get().playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayWithoutClipWarnsAndPlaysNothing) {
  AudioSource* s = MakeSource(nullptr);
  std::vector<std::string> warnings;
  Log::SetEcho(false);
  int token = Log::Subscribe([&](LogLevel, const std::string& m) { warnings.push_back(m); });
  s->Play();
  // The callback holds a reference to the local vector, so it has to be removed before the test
  // returns.
  Log::Unsubscribe(token);
  Log::SetEcho(true);
  EXPECT_FALSE(s->isPlaying());
  ASSERT_EQ(warnings.size(), 1u);
}

TEST(AudioClipTest, RejectsWhatIsNotAWavFile) {
  std::string error;
  EXPECT_EQ(AudioClip::FromWav("RIFF but not really", error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(AudioClipTest, LoaderRefusesNamesOutsideTheContent) {
  Engine engine;
  RegisterAudioComponents();
  Resources::SetRoot(TOYCAR_BUILD_DIR "/content");
  Log::SetEcho(false);
  for (const char* name : {"../secret", "/etc/passwd", "Audios/../../x", "Audios//pop", ""}) {
    std::string error;
    EXPECT_EQ(Resources::Load(typeid(AudioClip), name, error), nullptr) << name;
    // The message is checked too, since a null result alone would not tell a refused name from a
    // file that was not found.
    EXPECT_NE(error.find("not a resource name"), std::string::npos) << name;
  }
  Log::SetEcho(true);
  Resources::Reset();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// With SDL's silent "dummy" driver the mixer path runs for real (conversion,
// pitch copies, channels) and must keep the same clock as headless runs.
TEST(AudioDeviceTest, DeviceRunKeepsTheHeadlessClock) {
  // Must come before the audio system starts, because SDL reads this variable when it opens its
  // audio driver.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  engine.headless = false;
  AudioSystem& system = AudioSystem::Get();
  if (!system.hasDevice()) GTEST_SKIP() << "no dummy sound driver in this SDL build";
  GameObject* go = engine.CreateObject("Audio:device");
  auto* pitched = go->AddComponent<AudioSource>();
  pitched->clip = ToneClip(1.0);
  pitched->pitch = 2;
  pitched->Play();
  auto* looped = engine.CreateObject("Audio:loop")->AddComponent<AudioSource>();
  looped->clip = ToneClip(0.5);
  looped->loop = true;
  looped->Play();
  looped->SetTime(0.2f);
  int frames = 0;
  // The cap of 100 keeps the test from hanging if the sound never ends.
  while (pitched->isPlaying() && frames < 100) {
    engine.Frame(kFrame);
    ++frames;
    // A volume change in the middle must not disturb the timing: one second at pitch 2 still ends
    // on frame 30.
    if (frames == 10) pitched->SetVolume(0.3f);
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
}

}  // namespace
}  // namespace engine
