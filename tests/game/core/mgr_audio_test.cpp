// Sounds by clip name: registered, overlapping and persistent ones, and the
// animation-event operations that play them.
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/core/animation_sounds.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/timed_calls.h"
#include "tests/engine/render/scene_helpers.h"
#include "tests/game/clip_source.h"
#include "tests/game/game_fixture.h"

using game::Mgr;
using game::MgrAudio;

namespace {

// Fixture for the sound tests. It supplies clips of known length, counts game objects by name and
// steps game time. Most timed tests look about two frames (2.0 / 60 s) before a clip's end and
// again two frames after it, so a removal that comes early fails as surely as one that comes late.
class AudioTest : public test::GameFixture {
 protected:
  AudioTest() {
    // The numbers are clip lengths in seconds, and the tests' moments are worked out from them:
    // "two" is looked at around 2.0 and "half" around 0.5. Changing a length here means changing
    // those moments too.
    engine::Resources::AddSource(std::make_shared<test::ClipSource>(
        std::map<std::string, double>{{"two", 2.0}, {"half", 0.5}, {"loop", 1.0}, {"a", 0.3}, {"b", 0.3}, {"c", 0.3}}));
    audio = Mgr::Audio();
  }
  // Walks every object of the engine instead of the manager's tables, so it also counts sounds
  // that are not registered, such as those of MultPlay.
  int Count(const std::string& name) {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject* o) { n += o->name() == name; });
    return n;
  }
  // Frames until `seconds` of game time have passed since the start of the test.
  void RunUntil(double seconds) {
    while (engine->time.time + 1e-6 < seconds) Frames(1);
  }
  MgrAudio* audio = nullptr;
};

// Looks at 1.967 s and at 2.033 s of a 2.0 s clip. After the end both the object and the table
// entry must be gone, since a leftover entry would still occupy the name.
TEST_F(AudioTest, ARegisteredClipGoesWithItsRegistrationExactlyAfterItsLength) {
  engine::AudioSource* source = audio->Play("two");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->gameObject()->name(), "Audio:two");
  EXPECT_EQ(source->gameObject()->parent()->name(), "Audio Root");
  EXPECT_FALSE(source->playOnAwake);
  RunUntil(2.0 - 2.0 / 60);
  EXPECT_EQ(Count("Audio:two"), 1);
  EXPECT_TRUE(audio->IsPlaying("two"));
  RunUntil(2.0 + 2.0 / 60);
  EXPECT_EQ(Count("Audio:two"), 0);
  // count() looks without inserting; operator[] would itself add an empty entry under the name.
  EXPECT_EQ(audio->m_Audios.count("two"), 0u);
  EXPECT_FALSE(audio->IsPlaying("two"));
}

// The second Play asks for no loop and volume 0.2, but gets the first source back with loop on and
// volume 1: the settings of a later call are dropped while the name is registered.
TEST_F(AudioTest, ARegisteredSoundKeepsItsFirstSettingsAndStaysOne) {
  engine::AudioSource* first = audio->Play("loop", true, 1, 1);
  Frames(3);
  engine::AudioSource* again = audio->Play("loop", false, 0.2f, 1);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(first->loop);
  EXPECT_FLOAT_EQ(first->volume, 1);
  EXPECT_EQ(Count("Audio:loop"), 1);
  // Three times the 1.0 s clip, so a removal timed by the clip's length would have shown by now.
  RunUntil(3.0);
  EXPECT_TRUE(audio->IsPlaying("loop")) << "a looping registration is never destroyed by itself";
}

// Puts each way of playing through the same checks. A missing clip must be noticed before an
// object, a component or a table entry is made, so nothing has to be undone.
TEST_F(AudioTest, AMissingClipWarnsAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<engine::AudioSource*(MgrAudio&, engine::GameObject*)> play;
  };
  const std::vector<Case> cases = {
      {"Play", [](MgrAudio& a, engine::GameObject*) { return a.Play("nope"); }},
      {"Play on an object", [](MgrAudio& a, engine::GameObject* go) { return a.Play(go, "nope"); }},
      {"DontDestroyPlay", [](MgrAudio& a, engine::GameObject*) { return a.DontDestroyPlay("nope"); }},
      {"MultPlay", [](MgrAudio& a, engine::GameObject*) { return a.MultPlay("nope"); }},
  };
  // One holder serves every case, so a source added by one of them would also fail those after it.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  for (const Case& c : cases) {
    // Emptied per case, otherwise the warning of an earlier case would satisfy this one.
    log.clear();
    EXPECT_EQ(c.play(*audio, holder), nullptr) << c.what;
    EXPECT_TRUE(Logged("warning: There is no this audio clip : nope")) << c.what;
    EXPECT_EQ(Count("Audio:nope"), 0) << c.what;
    EXPECT_EQ(holder->GetComponent<engine::AudioSource>(), nullptr) << c.what;
    EXPECT_TRUE(audio->m_Audios.empty() && audio->m_DontDestroyAudios.empty()) << c.what;
  }
}

TEST_F(AudioTest, OverlappingOneShotsPlayTogetherAndEachGoesAfterTheClip) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(audio->MultPlay("half"), nullptr);
  EXPECT_EQ(Count("Audio:half"), 3);
  EXPECT_TRUE(audio->m_Audios.empty()) << "one-shots are not registered";
  RunUntil(0.5 - 2.0 / 60);
  EXPECT_EQ(Count("Audio:half"), 3);
  RunUntil(0.5 + 2.0 / 60);
  EXPECT_EQ(Count("Audio:half"), 0);
}

// Both sounds loop, so neither ends by its clip and only DestroyAudio can remove them. One sits on
// an object the manager made, the other on the caller's car, which must outlive its source.
TEST_F(AudioTest, DestroyAudioWaitsItsDelayAndSparesACallersObject) {
  audio->Play("loop", true);
  engine::GameObject* car = engine::GameObject::Create("Car");
  engine::AudioSource* onCar = audio->Play(car, "two", true);
  ASSERT_EQ(onCar->gameObject(), car);
  audio->DestroyAudio("loop", 0.5f);
  audio->DestroyAudio("two", 0.5f);
  RunUntil(0.5 - 2.0 / 60);
  EXPECT_EQ(Count("Audio:loop"), 1);
  EXPECT_NE(car->GetComponent<engine::AudioSource>(), nullptr);
  RunUntil(0.5 + 2.0 / 60);
  EXPECT_EQ(Count("Audio:loop"), 0);
  EXPECT_TRUE(car->IsAlive()) << "only the audio source goes from a caller's object";
  EXPECT_EQ(car->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_TRUE(audio->m_Audios.empty());

  // An unknown name is accepted quietly and must not leave an entry behind; the two frames give a
  // delayed removal time to run.
  audio->DestroyAudio("never registered", 0);
  Frames(2);
  EXPECT_TRUE(audio->m_Audios.empty());
}

TEST_F(AudioTest, PersistentSoundsSurviveSceneChangesAndReportPlaying) {
  // A weak reference turns false when the source is destroyed, so it can still be asked at the end
  // of the test, where a plain pointer would dangle.
  engine::WeakRef<engine::AudioSource> music = audio->DontDestroyPlay("two", false);
  ASSERT_TRUE(music);
  // It has no parent because the "Audio Root" of ordinary sounds goes away with its scene.
  EXPECT_EQ(music->gameObject()->parent(), nullptr);
  EXPECT_EQ(audio->DontDestroyPlay("two"), music.Get());
  EXPECT_TRUE(Logged("info: cunzai"));
  engine->ReplaceScenes(engine->CreateScene("next", false));
  audio->Clear();
  EXPECT_TRUE(music);
  EXPECT_TRUE(audio->IsPlaying("two")) << "the persistent table is asked when no registered sound has the name";
  EXPECT_FALSE(audio->IsPlaying("loop"));
  RunUntil(2.0 + 2.0 / 60);
  EXPECT_FALSE(music);
  EXPECT_FALSE(audio->IsPlaying("two"));
}

// Only the loop is in m_Audios under "two". If the end of the one-shot were handled by name alone,
// it would take the loop with it.
TEST_F(AudioTest, AOneShotOnAnObjectNeverEndsARegisteredLoopOfTheSameName) {
  engine::WeakRef<engine::AudioSource> music = audio->Play("two", true);
  engine::GameObject* car = engine::GameObject::Create("Car");
  engine::WeakRef<engine::AudioSource> honk = audio->Play(car, "two");
  ASSERT_TRUE(honk);
  RunUntil(2.0 + 3.0 / 60);  // the one-shot's clip has ended
  EXPECT_TRUE(music) << "the loop plays on";
  EXPECT_TRUE(audio->IsPlaying("two"));
  EXPECT_EQ(audio->m_Audios["two"].Get(), music.Get());
  EXPECT_TRUE(honk) << "an unregistered source on the caller's object is the caller's";
}

// The first play would end at 2.0 s. It is stopped at 1.0 and started again at 1.5, so the full
// clip now ends at 3.5. The removal planned for 2.0 must therefore do nothing, and a new one must
// come at 3.5.
TEST_F(AudioTest, ARegisteredSoundPlayedAgainAfterAStopPlaysToItsEnd) {
  engine::WeakRef<engine::AudioSource> voice = audio->Play("two");
  RunUntil(1.0);
  audio->Stop("two");
  RunUntil(1.5);
  EXPECT_EQ(audio->Play("two"), voice.Get()) << "the same registered sound starts again";
  RunUntil(2.0 + 3.0 / 60);
  EXPECT_TRUE(voice) << "the first play's removal does not cut the second short";
  EXPECT_TRUE(audio->IsPlaying("two"));
  RunUntil(3.5 - 2.0 / 60);
  EXPECT_TRUE(voice);
  RunUntil(3.5 + 2.0 / 60);
  EXPECT_FALSE(voice) << "gone when the second play ends";
  EXPECT_EQ(audio->m_Audios.count("two"), 0u);
}

// The clean-up happens at 0.5 s, in the middle of the clip. The removal due at 2.0 s must survive
// it, so it cannot rest on anything that clearing the tool kit or replacing the scene drops.
TEST_F(AudioTest, APersistentOneShotIsCleanedUpWhenItEndsEvenAfterASceneChange) {
  engine::WeakRef<engine::AudioSource> jingle = audio->DontDestroyPlay("two", false);
  ASSERT_TRUE(jingle);
  RunUntil(0.5);
  // What the scene loader's clean-up does to the tool kit and the scene.
  Mgr::Tool()->Clear();
  audio->Clear();
  engine->ReplaceScenes(engine->CreateScene("next", false));
  EXPECT_TRUE(jingle);
  RunUntil(2.0 + 2.0 / 60);
  EXPECT_FALSE(jingle);
  EXPECT_EQ(audio->m_DontDestroyAudios.count("two"), 0u);
  EXPECT_EQ(Count("Audio:two"), 0);
}

TEST_F(AudioTest, AfterASceneChangeAPlayMakesANewSoundUnderANewRoot) {
  engine::WeakRef<engine::AudioSource> old = audio->Play("loop", true);
  // The root dies with the old scene, so a manager that kept using it would hang new sounds under
  // a dead object.
  engine::WeakRef<engine::GameObject> oldRoot = old->gameObject()->parent();
  engine->ReplaceScenes(engine->CreateScene("next", false));
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldRoot);
  engine::AudioSource* fresh = audio->Play("loop", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->parent()->IsAlive());
  EXPECT_EQ(fresh->gameObject()->parent()->name(), "Audio Root");
  EXPECT_EQ(fresh->gameObject()->scene(), &engine->activeScene());
}

TEST_F(AudioTest, AnimationEventsPlayOnlyWhileTheSpriteIsSeen) {
  test::AddCamera(5);
  engine::SpriteRenderer* prop = test::AddSprite("Prop", test::SolidSprite({255, 255, 255, 255}));
  prop->gameObject()->AddComponent<game::AnimationSounds>();
  Frames(2);
  ASSERT_TRUE(prop->isVisible());
  prop->gameObject()->SendMessage("AE_PlayRandomAudio", std::string("a b c"));
  EXPECT_EQ(Count("Audio:a") + Count("Audio:b") + Count("Audio:c"), 1);

  prop->transform().SetPosition({50, 0, 0});
  Frames(2);
  ASSERT_FALSE(prop->isVisible());
  // A sound of the first event may still be alive, so the later count is compared with this one
  // and not with zero. No frame runs in between, so none can expire meanwhile.
  int before = Count("Audio:a") + Count("Audio:b") + Count("Audio:c");
  prop->gameObject()->SendMessage("AE_PlayRandomAudio", std::string("a b c"));
  prop->gameObject()->SendMessage("AE_PlayAudio", std::string("a"));
  prop->gameObject()->SendMessage("AE_MultPlayAudio", std::string("b"));
  EXPECT_EQ(Count("Audio:a") + Count("Audio:b") + Count("Audio:c"), before) << "off screen stays silent";

  // The prop is still out of view at x = 50, yet the loop event registers its sound, unlike the
  // three events above.
  prop->gameObject()->SendMessage("AE_PlayLoopAudio", std::string("c"));
  ASSERT_NE(audio->GetAudio("c"), nullptr);
  EXPECT_TRUE(audio->m_Audios["c"]->loop);
  prop->gameObject()->SendMessage("AE_DefaultPlayAudio", std::string("c"));
  EXPECT_TRUE(audio->IsPlaying("c")) << "a registered sound that was paused starts again";
  prop->gameObject()->SendMessage("AE_StopAudio", std::string("c"));
  EXPECT_FALSE(audio->IsPlaying("c"));
}

TEST_F(AudioTest, RandomPicksEveryNameInTime) {
  std::set<std::string> heard;
  // With even picks, the chance that some name is missed in 60 rounds is below one in a billion,
  // since (2/3)^60 is about 3e-11 for each name.
  for (int i = 0; i < 60; ++i) {
    engine::AudioSource* s = audio->RandomPlay({"a", "b", "c"});
    ASSERT_NE(s, nullptr);
    heard.insert(s->gameObject()->name());
  }
  EXPECT_THAT(heard, ::testing::ElementsAre("Audio:a", "Audio:b", "Audio:c"));
  EXPECT_TRUE(audio->m_Audios.empty());
  audio->RandomPlay({"a"}, true);
  EXPECT_EQ(audio->m_Audios.count("a"), 1u) << "a looping pick is registered";
}

// Sound files that cannot be played: each name plays nothing, with a warning, and the
// game goes on in silence.
TEST_F(AudioTest, ASoundThatCannotBePlayedIsSilenceAndAWarning) {
  // Serves two damaged files: one without a byte, and one cut off after 20 bytes, where the format
  // chunk announces 16 bytes that never come.
  class BrokenSounds final : public engine::ContentSource {
   public:
    std::optional<std::string> Read(const std::string& path) const override {
      if (path == "resources/Audios/empty.wav") return std::string();
      // The length must be given because the text holds zero bytes; without it the string would
      // end after six.
      if (path == "resources/Audios/cut.wav") return std::string("RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0", 20);
      return std::nullopt;
    }
    bool Exists(const std::string& path) const override {
      // Agrees with Read on the names, so the files are found and the failure lies in their
      // content.
      return path == "resources/Audios/empty.wav" || path == "resources/Audios/cut.wav";
    }
  };
  engine::Resources::AddSource(std::make_shared<BrokenSounds>());
  for (const char* name : {"empty", "cut"}) {
    SCOPED_TRACE(name);
    log.clear();
    EXPECT_EQ(audio->Play(name), nullptr);
    EXPECT_EQ(audio->MultPlay(name), nullptr);
    EXPECT_EQ(audio->DontDestroyPlay(name), nullptr);
    EXPECT_TRUE(Logged(std::string("There is no this audio clip : ") + name));
    Frames(2);
    EXPECT_EQ(Count(std::string("Audio:") + name), 0);
  }
}

}  // namespace
