// The flip-book on a sprite widget, frame by frame at 60 frames a second, against a
// small atlas (Textures/Flip: Run_a, Run_b, Run_c, Idle and a lone Solo_1).
#include "game/core/sprite_animation.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_sprite.h"
#include "tests/game/game_fixture.h"

namespace {

using game::SpriteAnimation;
using LastFrame = SpriteAnimation::LastFrameType;

// One entry per change of picture. The distance between two neighbouring frame numbers is how long
// the earlier picture stayed.
struct Shown {
  int frame;  // the frame of the engine at which the picture appeared
  std::string name;
};

class SpriteAnimationTest : public test::GameFixture {
 protected:
  // The atlas is assigned before the animation is added, and setup fills in the fields before any
  // frame runs, so the component starts with its final settings. A further call points sprite at
  // the new widget.
  SpriteAnimation* Make(const std::function<void(SpriteAnimation&)>& setup) {
    auto* go = engine::GameObject::Create("Flip");
    sprite = go->AddComponent<engine::UISprite>();
    sprite->atlas = engine::Resources::Load<engine::UIAtlas>("Textures/Flip");
    EXPECT_TRUE(sprite->atlas);
    auto* anim = go->AddComponent<SpriteAnimation>();
    setup(*anim);
    return anim;
  }
  // Runs frames and lists every picture change, the first one included.
  std::vector<Shown> Record(int frames) {
    // Frames count from 1, and the first picture is always listed. A picture that follows itself
    // adds no entry, so a still animation gives a list of one.
    std::vector<Shown> shown;
    for (int i = 1; i <= frames; ++i) {
      Frames(1);
      if (shown.empty() || shown.back().name != sprite->spriteName) shown.push_back({i, sprite->spriteName});
    }
    return shown;
  }
  static std::vector<std::string> Names(const std::vector<Shown>& shown) {
    std::vector<std::string> names;
    for (auto& s : shown) names.push_back(s.name);
    return names;
  }
  engine::UISprite* sprite = nullptr;
};

// The first picture stays for its own 0.1 s plus the 0.5 s delay. Changes fall near frames 1, 37,
// 43, 49 and 55, and a sixth would come only at about 61. Run_a lasts just 6 frames the second
// time, so the delay counts once and not on each cycle.
TEST_F(SpriteAnimationTest, FramesPlayInNameOrderTheFirstLongerByTheDelay) {
  Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_Delay = 0.5f;
  });
  std::vector<Shown> shown = Record(60);
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(Names(shown), (std::vector<std::string>{"Run_a", "Run_b", "Run_c", "Run_a", "Run_b"}));
  // 0.6 s is 36 frames and 0.1 s is 6, give or take the frame at which the time passes.
  EXPECT_NEAR(shown[1].frame - shown[0].frame, 36, 1);
  for (size_t i = 2; i < shown.size(); ++i) EXPECT_NEAR(shown[i].frame - shown[i - 1].frame, 6, 1) << i;
}

// At 60 frames a second, 0.05, 0.3 and 0.1 s are 3, 18 and 6 frames. The fourth picture therefore
// comes near frame 28, well within the 50 recorded.
TEST_F(SpriteAnimationTest, EachFrameKeepsItsOwnTime) {
  Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_FixedDeltas = {0.05f, 0.3f, 0.1f};
  });
  std::vector<Shown> shown = Record(50);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_NEAR(shown[1].frame - shown[0].frame, 3, 1);
  EXPECT_NEAR(shown[2].frame - shown[1].frame, 18, 1);
  EXPECT_NEAR(shown[3].frame - shown[2].frame, 6, 1);
}

TEST_F(SpriteAnimationTest, StartHiddenShowsTheWidgetOnceTheDelayHasPassed) {
  Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_StartHide = true;
    a.m_Delay = 0.5f;
  });
  Frames(2);
  EXPECT_EQ(sprite->alpha(), 0);
  // 37 frames have now run, about 0.62 s, which is past the 0.5 s delay.
  Frames(35);
  EXPECT_EQ(sprite->alpha(), 1);
}

// Looping is honoured only with Null; the other two modes end the animation whatever m_Loop says.
TEST_F(SpriteAnimationTest, TheLastFrameEndsAsItsEndModeSays) {
  struct Case {
    const char* label;
    LastFrame type;
    bool loop;
    bool playingAfter;
    float alphaAfter;
    // Left empty for the looping case, where the picture at the end depends on the exact frame and
    // is not compared.
    std::string pictureAfter;
  };
  const Case cases[] = {
      {"Null without loop keeps the last picture", LastFrame::Null, false, false, 1, "Run_c"},
      {"Null with loop starts over", LastFrame::Null, true, true, 1, ""},
      {"Empty hides even when asked to loop", LastFrame::Empty, true, false, 0, "Run_c"},
      {"FirstFrame stops on frame 0 even when asked to loop", LastFrame::FirstFrame, true, false, 1, "Run_a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Restart();
    auto* anim = Make([&](SpriteAnimation& a) {
      a.m_Prefix = "Run_";
      a.m_LastFrameType = c.type;
      a.m_Loop = c.loop;
    });
    // A cycle is three pictures of 0.1 s, or 18 frames, so 90 frames hold about five cycles and
    // some 15 changes. A single pass cannot reach the more than 6 asked of the looping case.
    std::vector<Shown> shown = Record(90);  // 1.5 s: several cycles' worth
    EXPECT_EQ(anim->m_IsPlaying(), c.playingAfter);
    EXPECT_EQ(sprite->alpha(), c.alphaAfter);
    EXPECT_EQ(anim->m_IsHide(), c.alphaAfter == 0);
    if (!c.pictureAfter.empty()) {
      EXPECT_EQ(sprite->spriteName, c.pictureAfter);
    }
    if (c.playingAfter) {
      EXPECT_GT(shown.size(), 6u);
    }
  }
}

// Going backwards from frame 0 wraps to the last picture. After that each new round begins at
// m_StartFrame, which is 1, so it alternates between Run_b and Run_a and Run_c does not come back.
TEST_F(SpriteAnimationTest, BackwardsFromFrameZeroStartsAtTheLastAndLoopsFromTheStartFrame) {
  auto* anim = Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_AutoPlay = false;
    a.m_StartFrame = 1;
  });
  // Gives the component a frame to start up before Play is called by hand; with m_AutoPlay off it
  // must still be idle.
  Frames(1);
  EXPECT_FALSE(anim->m_IsPlaying());
  anim->Play(false);
  std::vector<Shown> shown = Record(45);
  ASSERT_GE(shown.size(), 7u);
  std::vector<std::string> expected{"Run_c", "Run_b", "Run_a", "Run_b", "Run_a", "Run_b", "Run_a"};
  std::vector<std::string> names = Names(shown);
  // At 6 frames a picture the seventh appears near frame 37 and an eighth may follow near 43, so
  // only the first seven are compared.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), expected);
}

// 60 frames are ten times the 0.1 s a picture normally stays, so any change would have been
// recorded.
TEST_F(SpriteAnimationTest, ASingleMatchingPictureNeverChanges) {
  auto* anim = Make([](SpriteAnimation& a) { a.m_Prefix = "Solo_"; });
  std::vector<Shown> shown = Record(60);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "Solo_1");
  EXPECT_EQ(anim->spriteNames_, std::vector<std::string>{"Solo_1"});
}

TEST_F(SpriteAnimationTest, AnEmptyPrefixTakesEveryPictureInNameOrder) {
  auto* anim = Make([](SpriteAnimation& a) { a.m_AutoPlay = false; });
  Frames(1);
  EXPECT_EQ(anim->spriteNames_, (std::vector<std::string>{"Idle", "Run_a", "Run_b", "Run_c", "Solo_1"}));
  // No times were given, so the list is filled with 0.1 s for each of the five pictures.
  EXPECT_EQ(anim->m_FixedDeltas, std::vector<float>(5, 0.1f));
  // The names are collected again within the call; no frame has to run before they can be read.
  anim->SetNamePrefix("Run_");
  EXPECT_EQ(anim->spriteNames_, (std::vector<std::string>{"Run_a", "Run_b", "Run_c"}));
}

TEST_F(SpriteAnimationTest, PixelPerfectResizesTheWidgetToEachPicture) {
  Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_PixelPerfect = true;
  });
  // Ten frames end during the second picture, which lasts from about frame 7 to 13, so the size
  // checked is one set by a change and not the first one.
  std::vector<Shown> shown = Record(10);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(sprite->spriteName, "Run_b");
  EXPECT_EQ(sprite->width, 8);
  EXPECT_EQ(sprite->height, 8);
}

TEST_F(SpriteAnimationTest, MessagesStopOnAFrameAndPlayAgain) {
  auto* anim = Make([](SpriteAnimation& a) {
    a.m_Prefix = "Run_";
    a.m_StartHide = true;
    a.m_Delay = 5;
  });
  Frames(2);
  // The argument is an index counted from 0, so 2 is Run_c. Stopping also shows the widget,
  // although the 5 s delay that kept it hidden is far from over.
  anim->gameObject()->SendMessage("Stop", 2);
  EXPECT_FALSE(anim->m_IsPlaying());
  EXPECT_EQ(sprite->spriteName, "Run_c");
  EXPECT_EQ(sprite->alpha(), 1);
  anim->gameObject()->SendMessage("Disappear");
  EXPECT_TRUE(anim->m_IsHide());
  anim->gameObject()->SendMessage("Play");
  EXPECT_TRUE(anim->m_IsPlaying());
  // Play begins again at frame 0 and not at the Run_c where it was stopped.
  EXPECT_EQ(sprite->spriteName, "Run_a");
  anim->gameObject()->SendMessage("Pause");
  // 400 frames are about 6.7 s, longer than the 5 s delay and the first picture's 0.1 s together.
  // Without the pause Run_b would have come by now.
  Frames(400);
  EXPECT_EQ(sprite->spriteName, "Run_a");
}

}  // namespace
