// The jungle river's props, built in code around the car of a flat test adventure: the
// rope bridge of hinged planks that hangs between its ties and sags under the car, and the
// bouncy pad that throws the car up; their sounds, states and the values content may not set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/validate.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/mgr_audio.h"
#include "game/props/rope_bridge.h"
#include "game/props/trampoline.h"
#include "tests/game/clip_source.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Checks the rope bridge and the bouncy pad by building them in code near a settled car, calling
// their touch handlers directly or letting the physics run, and then reading states, positions,
// speeds and playing sounds. The shared base registers clips with known lengths, places or stops
// the car and validates small scene files. A derived fixture for each prop builds it, sets its
// fields and runs one frame, and the tests start from there. The checks follow a prop through
// rest, contact and return to rest, including a car put back at the start halfway through. The
// last test writes a scene with good and bad values and looks for the faults reported.
class Jungle : public test::DriveFixture {
 protected:
  // The clip lengths matter to the tests that count playing sources: the 1.1 s wait between two
  // crossings outlasts both the 1.0 s creak and the 0.3 s knock, so sounds of the first crossing
  // are not counted in the second.
  void SetUp() override {
    engine::Resources::AddSource(
        std::make_shared<test::ClipSource>(std::map<std::string, double>{{"plank_tok", 0.3}, {"rope_creak", 1.0}, {"pad_boing", 0.75}}));
    // A null car ends the set-up here, before Settle, and GoogleTest then skips the test body, so
    // no test runs on without a car.
    ASSERT_NE(Drive(game::CarData(0)), nullptr);
    Settle();
  }

  // Stands the car still with its middle at `at` (its wheels come along).
  void PlaceCar(Vec3 at) {
    // The car is moved first and stopped afterwards, so it drops from rest at the new place and
    // brings no speed along from the old one.
    car->transform().SetPosition(at);
    Still();
    car->WakeUp();
  }
  // The car is three bodies, its trunk and two wheels, and each must be stopped: a wheel still
  // travelling would drag the trunk along through its joint. The wheels keep their spin, as only
  // their travel is cleared.
  void Still() {
    Body()->SetVelocity({0, 0});
    Body()->SetAngularVelocity(0);
    for (int side : {0, 1}) car->WheelBody(side)->SetVelocity({0, 0});
  }
  // Every sound source playing `clip` now.
  std::vector<engine::AudioSource*> Playing(const std::string& clip) const {
    std::vector<engine::AudioSource*> out;
    engine::Transform* root = game::MgrAudio::AudioRoot();
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* o = root->GetChild(i)->gameObject();
      auto* source = o->GetComponent<engine::AudioSource>();
      // Sources are recognised by their object's name, "Audio:" and the clip. The isPlaying check
      // leaves out a source that has finished but still hangs under the audio root.
      if (o->name() == "Audio:" + clip && source && source->isPlaying()) out.push_back(source);
    }
    return out;
  }
  // The validation faults of one scene file holding `objects`.
  std::vector<engine::ContentError> Validate(const std::string& objects) {
    const std::filesystem::path root = dataDir / "content";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources" / "Prefabs");
    // Gives "Prefabs/Plank" a file to resolve to, so that a bridge naming it as its art has no
    // missing prefab. Both streams are temporaries that close at the end of their statement, so
    // the files are complete before the validator reads them.
    std::ofstream(root / "resources" / "Prefabs" / "Plank.json") << R"({"name": "Plank"})";
    std::ofstream(root / "scenes" / "jungle.json") << R"({"scene": "jungle", "objects": [)" << objects << "]}";
    return engine::Content::Validate(root.string());
  }
};

// ---------------------------------------------------------------- rope bridge

class RopeBridgeTest : public Jungle {
 protected:
  // A bridge of `planks` planks from (20, 5) to (20 + span, 5), high over the flat ground.
  game::RopeBridge* Build(int planks = 10, float span = 12, float slack = 1.03f) {
    // The fields are set before the frame runs, because the planks are there once it has passed
    // and must follow these values. With the defaults each plank is 12 * 1.03 / 10 = 1.236 long.
    GameObject* root = GameObject::Create("Bridge");
    root->transform().SetPosition({20, 5, 0});
    bridge = root->AddComponent<game::RopeBridge>();
    bridge->plankCount_ = planks;
    bridge->span_ = span;
    bridge->slack_ = slack;
    Frames(1);
    return bridge;
  }
  // Side -1 gives the left end and 1 the right one. The point is taken in the plank's own frame,
  // 0.618 from its middle with the default sizes, so a tilted plank yields its true end.
  Vec2 End(int plank, float side) const {
    GameObject* p = bridge->Planks()[plank].Get();
    auto* body = p->GetComponent<engine::Rigidbody2D>();
    return body->GetRelativePoint({side * bridge->PlankLength() / 2, 0});
  }
  // The largest gap between a plank's end and the tie or plank it is hinged to.
  float WorstGap() const {
    // Looks at n + 1 hinges: the two at the ties and the n - 1 between neighbours, which makes 11
    // for ten planks. It needs a bridge that has been built, as planks 0 and n - 1 are read
    // without a check.
    const int n = static_cast<int>(bridge->Planks().size());
    // The ties repeat the position that Build gives the bridge, (20, 5), so the two must be
    // changed together.
    const Vec2 left{20, 5}, right{20 + bridge->span_, 5};
    float worst = std::max((End(0, -1) - left).Length(), (End(n - 1, 1) - right).Length());
    for (int k = 0; k + 1 < n; ++k) worst = std::max(worst, (End(k, 1) - End(k + 1, -1)).Length());
    return worst;
  }

  // The bridge of the latest Build. A test that builds several must destroy the old one through
  // this pointer before the next Build replaces it.
  game::RopeBridge* bridge = nullptr;
};

// Heights of the planks' middles, left to right.
std::vector<float> Deck(const game::RopeBridge& bridge) {
  std::vector<float> out;
  for (const auto& plank : bridge.Planks()) out.push_back(plank->transform().position().y);
  return out;
}

// Compares three snapshots of the same deck: hanging still, under the braked car, and after the
// car has gone. The first must come from a settled chain, hence the 3 s run before it.
TEST_F(RopeBridgeTest, ItHangsInAShallowCurveBetweenItsTiesWhoseLowestPointFollowsTheCar) {
  Build();
  ASSERT_EQ(bridge->Planks().size(), 10u);
  EXPECT_NEAR(bridge->PlankLength(), 12 * 1.03f / 10, 1e-4);
  EXPECT_LT(WorstGap(), 0.01f) << "laid out with every hinge closed";
  RunFor(3);
  // A chain 3 % longer than its span hangs a little over a unit deep in the middle.
  const float rest = bridge->Sag();
  EXPECT_GT(rest, 1.0f);
  EXPECT_LT(rest, 1.6f);
  const std::vector<float> still = Deck(*bridge);
  // Ten planks have no middle one: the middle of the span falls on the hinge between planks 4 and
  // 5, so either may be the lowest.
  const auto lowestAtRest = std::min_element(still.begin(), still.end()) - still.begin();
  EXPECT_TRUE(lowestAtRest == 4 || lowestAtRest == 5) << "lowest in the middle, not " << lowestAtRest;
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Still);

  // The car stands braked over the left third: the deck goes down under it, deeper than the
  // bridge hung, and rises on the far side. The car weighs less than the planks together,
  // so the chain keeps most of its curve.
  car->SetDriveState(game::Car::DriveState::Brake);
  // 2.5 plank lengths from the left tie is 20 + 2.5 * 1.236 = 23.09, about the middle of plank 2.
  // That is why the car's height is later compared with loaded[2].
  PlaceCar({20 + 2.5f * bridge->PlankLength(), 6.5f, 0});
  RunFor(1.5);
  const std::vector<float> loaded = Deck(*bridge);
  // The range is half open: (0, 5) covers planks 0 to 4 and (5, 10) covers 5 to 9, so the two
  // halves share no plank.
  auto mean = [](const std::vector<float>& deck, int from, int to) {
    float sum = 0;
    for (int k = from; k < to; ++k) sum += deck[k];
    return sum / static_cast<float>(to - from);
  };
  EXPECT_LE(std::min_element(loaded.begin(), loaded.end()) - loaded.begin(), 4) << "lowest under the car";
  EXPECT_GT(bridge->Sag(), rest + 0.1f) << "deeper than it hung";
  EXPECT_LT(mean(loaded, 0, 5), mean(still, 0, 5) - 0.1f) << "the near half goes down";
  EXPECT_GT(mean(loaded, 5, 10), mean(still, 5, 10) + 0.08f) << "the far half rises";
  EXPECT_LT(WorstGap(), 0.15f) << "the hinges hold under the car";
  EXPECT_GT(CarPosition().y, loaded[2]) << "the car rests on the planks";
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Carrying);
  EXPECT_EQ(bridge->Crossings(), 1);

  // The right tie is at x = 32, so at 60 the car is well clear and its weight is off the planks.
  PlaceCar({60, 1.6f, 0});  // off the bridge again
  RunFor(4);
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Still);
  const std::vector<float> after = Deck(*bridge);
  for (size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k], still[k], 0.1f) << "plank " << k << " swings back";
}

// Calls the contact handlers by hand, so that which part touches which plank, and in what order,
// is exact and does not hang on how the car happens to land.
TEST_F(RopeBridgeTest, EachPlankKnocksOnceACrossingEachHigherThanTheLastAndTheRopesCreakAsTheCarComesOn) {
  Build();
  GameObject* stranger = GameObject::Create("Crate");
  bridge->OnPlankTouched(3, stranger);
  EXPECT_TRUE(Playing("plank_tok").empty()) << "only the car knocks";
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Still);

  GameObject* leftWheel = car->leftWheel_.Get();
  GameObject* rightWheel = car->rightWheel_.Get();
  bridge->OnPlankTouched(0, rightWheel);
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Carrying);
  EXPECT_EQ(Playing("rope_creak").size(), 1u);
  bridge->OnPlankTouched(0, leftWheel);  // the second wheel on the same plank says nothing
  bridge->OnPlankTouched(5, rightWheel);
  bridge->OnPlankTouched(9, car->gameObject());
  auto toks = Playing("plank_tok");
  // Four touches but three knocks: plank 0 was touched by both wheels and counts once, planks 5
  // and 9 once each.
  ASSERT_EQ(toks.size(), 3u);
  std::vector<float> pitches;
  for (auto* s : toks) pitches.push_back(s->pitch);
  // The sources come in the order of the audio root's children, which need not be the order of the
  // knocks, so they are sorted before the ends are read. Plank 0 must give the lowest pitch, 0.8,
  // and plank 9 the highest, 1.4.
  std::sort(pitches.begin(), pitches.end());
  EXPECT_FLOAT_EQ(pitches.front(), 0.8f);
  EXPECT_FLOAT_EQ(pitches.back(), 1.4f);
  EXPECT_EQ(bridge->PlanksKnocked(), 3);

  // Off the bridge, and on again: the tune plays from the start.
  for (auto [plank, part] : {std::pair{0, rightWheel}, {0, leftWheel}, {5, rightWheel}})
    bridge->OnPlankLeft(plank, part);
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Carrying) << "the body still lies on the last plank";
  bridge->OnPlankLeft(9, car->gameObject());
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Still);
  // The count of knocked planks starts over once the last part of the car has left; without that,
  // plank 0 would stay silent on the next crossing.
  EXPECT_EQ(bridge->PlanksKnocked(), 0);
  RunFor(1.1);
  bridge->OnPlankTouched(0, leftWheel);
  EXPECT_EQ(Playing("plank_tok").size(), 1u);
  EXPECT_EQ(Playing("rope_creak").size(), 1u);
}

TEST_F(RopeBridgeTest, ACarPutBackAtTheStartFindsTheBridgeHangingStillAsItWasBuilt) {
  Build();
  const std::vector<float> built = Deck(*bridge);
  car->SetDriveState(game::Car::DriveState::Brake);
  PlaceCar({23, 6.5f, 0});
  RunFor(1);
  float moved = 0;
  for (size_t k = 0; k < built.size(); ++k) moved = std::max(moved, std::fabs(Deck(*bridge)[k] - built[k]));
  // Shows that the reset has something to undo. If the planks had not moved, the comparison after
  // it would pass without proving anything.
  ASSERT_GT(moved, 0.05f) << "the car has swung the planks";
  car->ResetPos();
  Frames(1);
  // The deck is compared with its heights as built, one frame after the reset. The planks must
  // also be slow, since planks put back with their old speed would swing away again.
  const std::vector<float> back = Deck(*bridge);
  for (size_t k = 0; k < back.size(); ++k) EXPECT_NEAR(back[k], built[k], 0.02f) << "plank " << k;
  EXPECT_EQ(bridge->GetState(), game::RopeBridge::State::Still);
  for (const auto& plank : bridge->Planks())
    EXPECT_LT(plank->GetComponent<engine::Rigidbody2D>()->velocity().Length(), 0.5f);
}

TEST_F(RopeBridgeTest, ABridgeThatCannotBeBuiltBuildsNothingAndSaysWhy) {
  struct Case {
    int planks;
    float span, slack;
    const char* fault;  // "" for a bridge that is built
  };
  // The last two cases fail from opposite sides: 30 planks over 12 units are 0.4 long, 2 planks
  // are 12.36 / 2 = 6.18 long, and both are refused with the same words.
  for (const Case& c : {Case{10, 12, 1.03f, ""}, Case{1, 12, 1.03f, "at least 2 planks"},
                        Case{30, 12, 1.0f, "wheel crosses planks"}, Case{2, 12, 1.03f, "wheel crosses planks"}}) {
    SCOPED_TRACE(std::to_string(c.planks) + " planks over " + std::to_string(c.span));
    // Empties the log so that a "builds no planks" line from the case before cannot count for this
    // one.
    log.clear();
    Build(c.planks, c.span, c.slack);
    const std::string fault = bridge->Fault();
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    // An empty expected text is found in any string, so the line above proves nothing for the good
    // case. This one does: the fault must be empty exactly when none is expected.
    EXPECT_EQ(fault.empty(), *c.fault == '\0') << fault;
    EXPECT_EQ(bridge->Planks().empty(), !fault.empty());
    EXPECT_EQ(Logged("builds no planks"), !fault.empty());
    engine->DestroyImmediate(bridge->gameObject());
  }
}

// ---------------------------------------------------------------- bouncy pad

class TrampolineTest : public Jungle {
 protected:
  // The mat is handed over before the first frame. It is a child of its own because the squash
  // shows in its scale, while the collider sits on the root.
  game::Trampoline* Build() {
    GameObject* root = GameObject::Create("Pad");
    root->transform().SetPosition({20, 0, 0});
    root->AddComponent<engine::BoxCollider2D>()->SetSize({3, 0.3f});
    mat = GameObject::Create("Mat", root);
    pad = root->AddComponent<game::Trampoline>();
    pad->mat_ = mat;
    Frames(1);
    return pad;
  }
  GameObject* mat = nullptr;
  game::Trampoline* pad = nullptr;
};

TEST_F(TrampolineTest, TheCarSquashesThePadWhichThrowsItUpAndOnWithABoingThenRests) {
  Build();
  pad->OnTouched(car->leftWheel_.Get());
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Pressed);
  RunFor(game::Trampoline::kPressSeconds / 2);
  EXPECT_LT(mat->transform().localScale().y, 0.95f) << "squashing";
  // Stops the car halfway through the press, so that the speeds read after the throw come from the
  // pad and not from how the car was moving before.
  Still();
  // The extra 0.02 s carries the clock past the end of the press, so the throw has happened by the
  // time it is checked.
  RunFor(game::Trampoline::kPressSeconds / 2 + 0.02);
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Springing);
  EXPECT_EQ(pad->Throws(), 1);
  EXPECT_EQ(Playing("pad_boing").size(), 1u);
  EXPECT_GT(Body()->velocity().y, pad->throw_ * 0.8f) << "thrown up";
  EXPECT_GT(Body()->velocity().x, pad->push_ * 0.8f) << "and on, from standing still";

  pad->OnTouched(car->gameObject());  // landing again while it springs back
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Springing);
  RunFor(pad->rest_);
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Ready);
  EXPECT_FLOAT_EQ(mat->transform().localScale().y, 1);
  EXPECT_EQ(pad->Throws(), 1);
}

TEST_F(TrampolineTest, OnlyTheCarInTheChildsHandsIsThrown) {
  Build();
  pad->OnTouched(GameObject::Create("Coconut"));
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Ready);
  car->TakeOver(nullptr);  // a carrier has it
  pad->OnTouched(car->gameObject());
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Ready);

  // Taken over between the squash and the throw: the pad springs back without it.
  car->HandBack(nullptr);
  pad->OnTouched(car->gameObject());
  car->TakeOver(nullptr);
  Still();
  // The press is over after 0.15 s while the pad is still springing back, so both the state and
  // the missing throw can be seen at this moment.
  RunFor(0.15);
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Springing);
  EXPECT_LT(Body()->velocity().y, 1);
}

TEST_F(TrampolineTest, ACarPutBackWhilePressedFindsThePadReadyAndIsNotThrownLater) {
  Build();
  pad->OnTouched(car->gameObject());
  car->ResetPos();
  Frames(1);
  EXPECT_EQ(pad->GetState(), game::Trampoline::State::Ready);
  Still();
  // Twice the 0.15 s after which a pressed pad is seen springing in the test before, so a throw
  // left pending by the reset would show here.
  RunFor(0.3);
  EXPECT_EQ(pad->Throws(), 0);
  EXPECT_FLOAT_EQ(mat->transform().localScale().y, 1);
}

// ---------------------------------------------------------------- what content may not set

TEST_F(Jungle, TheContentCheckReportsBridgesAndPadsThatCannotWork) {
  // Object names carry the expectation: those starting with "Good" must have no fault at all.
  // "Short Planks" breaks two rules at once, planks of 6 * 1.0 / 40 = 0.15 and no _PlankArt, and
  // both must be reported.
  const auto errors = Validate(R"(
      {"name": "Art"},
      {"name": "Good Bridge", "components": [{"type": "RopeBridge", "_PlankArt": "Prefabs/Plank", "_PlankCount": 10, "_Span": 12}]},
      {"name": "Short Planks", "components": [{"type": "RopeBridge", "_PlankCount": 40, "_Span": 6, "_Slack": 1.0}]},
      {"name": "Deep Bridge", "components": [{"type": "RopeBridge", "_Slack": 2}]},
      {"name": "Good Pad", "components": [{"type": "Trampoline", "_Mat": "Art"}]},
      {"name": "Limp Pad", "components": [{"type": "Trampoline", "_Throw": 0, "_Rest": 0}]})");
  std::vector<std::string> texts;
  for (const auto& e : errors) texts.push_back(e.objectPath + ": " + e.message);
  // The object path must match exactly, while the words may stand anywhere in the fault's full
  // text. Further faults of the same object do no harm.
  auto reported = [&](const std::string& path, const std::string& words) {
    return std::any_of(errors.begin(), errors.end(), [&](const engine::ContentError& e) {
      return e.objectPath == path && e.Text().find(words) != std::string::npos;
    });
  };
  // rfind with start 0 can match only at the very beginning, so 0 means that the path starts with
  // "Good".
  for (const auto& e : errors) EXPECT_NE(e.objectPath.rfind("Good", 0), 0u) << e.Text();
  EXPECT_TRUE(reported("Short Planks", "wheel crosses planks"));
  EXPECT_TRUE(reported("Short Planks", "_PlankArt"));
  EXPECT_TRUE(reported("Deep Bridge", "_Slack"));
  EXPECT_TRUE(reported("Limp Pad", "_Throw"));
  EXPECT_TRUE(reported("Limp Pad", "_Rest"));
}

}  // namespace
