// The finish of a baked adventure: the jar fills to the share of the coins that the car
// ate, one coin at a time, with the same cheer for a car that ate none; the car earns the
// adventure's badge.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/coin_jar.h"
#include "game/props/coin.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

class Finish : public test::DriveFixture {
 protected:
  Finish() {
    engine::Resources::SetRoot(TOYCAR_BUILD_DIR "/content");
  }
  // Whether a sound of the clip `name` is playing.
  static bool Playing(const std::string& name) {
    engine::Transform* root = game::MgrAudio::AudioRoot();
    for (int i = 0; i < root->childCount(); ++i) {
      engine::GameObject* o = root->GetChild(i)->gameObject();
      if (o->IsAlive() && o->name() == "Audio:" + name)
        if (auto* source = o->GetComponent<engine::AudioSource>(); source && source->isPlaying()) return true;
    }
    return false;
  }
  game::CoinJar* Jar() const {
    for (int i = 0; i < engine::Camera::main()->transform().childCount(); ++i)
      if (auto* jar = engine::Camera::main()->transform().GetChild(i)->gameObject()->GetComponent<game::CoinJar>())
        return jar;
    return nullptr;
  }
};

struct Eaten {
  int coins;        // eaten before the finish
  int shownFlying;  // coins seen flying into the jar
};

TEST_F(Finish, TheJarFillsToTheShareEatenAndTheCarEarnsTheBadge) {
  for (const Eaten& c : {Eaten{0, 0}, Eaten{4, 4}, Eaten{-1, 12}}) {
    SCOPED_TRACE(c.coins);
    ASSERT_NE(Drive(game::CarData(1), "exp1"), nullptr);
    Frames(1);
    int placed = 0;
    engine::Engine::Current().ForEachObject([&](engine::GameObject* o) { placed += o->GetComponent<game::Coin>() ? 1 : 0; },
                                            /*includeInactive=*/false);
    ASSERT_EQ(exp->m_Coins, placed) << "every coin counted itself in";
    const int eaten = c.coins < 0 ? placed : c.coins;  // -1: every coin of the meadow
    for (int i = 0; i < eaten; ++i) exp->CoinEaten();

    exp->Finish();
    exp->Finish();
    EXPECT_TRUE(Playing("finish_cheer")) << "the same cheer, however many coins";
    game::CoinJar* jar = Jar();
    ASSERT_NE(jar, nullptr) << "the jar is in view, under the camera";
    EXPECT_EQ(jar->m_Level, 0) << "empty until the first coin lands";
    RunFor(3.5);
    EXPECT_EQ(jar->m_Landed, c.shownFlying);
    EXPECT_NEAR(jar->m_Level, static_cast<float>(eaten) / static_cast<float>(placed), 1e-4);
    EXPECT_EQ(jar->fill_->activeSelf(), eaten > 0);
    EXPECT_EQ(jar->gameObject()->transform().childCount(), 3) << "every flying coin is gone again";
    EXPECT_TRUE(game::Mgr::Data()->car_->HasBadge(1));
    EXPECT_FALSE(game::Mgr::Data()->car_->HasBadge(2));
  }
}

}  // namespace
