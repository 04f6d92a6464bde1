/*
 * Shows the coins eaten as a heap growing in a jar. Fill stores the counts and starts IE_Fill,
 * which sends coins one after another from the car to the jar's mouth. Each arrival calls Land,
 * which raises the heap by an equal part through ShowLevel. Awake has to run before Fill, because
 * the heap is scaled from the size and position it stores.
 */
#include "game/drive/coin_jar.h"

#include <algorithm>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"

namespace game {

namespace {

constexpr int kMostFlying = 12;      // more would only crowd the picture
constexpr float kFirstAfter = 0.4f;  // seconds after the finish
constexpr float kBetween = 0.15f;
constexpr float kFlight = 0.7f;

}  // namespace

// The full heap's pose is read before ShowLevel(0) flattens it; read afterwards, the heap could
// not grow back.
void CoinJar::Awake() {
  if (engine::GameObject* fill = fill_.Get()) {
    m_FillPos = fill->transform().localPosition();
    m_FillScale = fill->transform().localScale();
  }
  ShowLevel(0);
}

// With a fill height of 2 and a full heap centred at y 5, the floor is at 4, and level 0.5 puts
// the centre at 4.5. At level 0 the heap is hidden.
void CoinJar::ShowLevel(float level) {
  m_Level = std::clamp(level, 0.0f, 1.0f);
  engine::GameObject* fill = fill_.Get();
  if (!fill) return;
  // The heap grows up from the jar's floor: its centre sits half its shown height above it.
  const float floor = m_FillPos.y - 0.5f * fillHeight_;
  fill->SetActive(m_Level > 0);
  fill->transform().SetLocalScale({m_FillScale.x, m_FillScale.y * m_Level, m_FillScale.z});
  fill->transform().SetLocalPosition({m_FillPos.x, floor + 0.5f * fillHeight_ * m_Level, m_FillPos.z});
}

// Counts are limited so that eaten lies between 0 and the total; a total of 0 sends no coins and
// leaves the jar empty.
void CoinJar::Fill(int eaten, int total, engine::GameObject* from) {
  m_From = from;
  m_FromPos = from ? from->transform().position() : transform().position();
  m_Total = std::max(total, 0);
  m_Eaten = std::clamp(eaten, 0, m_Total);
  m_Flying = std::min(m_Eaten, kMostFlying);
  m_Landed = 0;
  ShowLevel(0);
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("finish_cheer");
  StartSequence(IE_Fill());
}

engine::Sequence CoinJar::IE_Fill() {
  co_await engine::WaitSeconds{kFirstAfter};
  engine::WeakRef<CoinJar> self = this;
  for (int i = 0; i < m_Flying; ++i) {
    engine::GameObject* mouth = mouth_ ? mouth_.Get() : gameObject();
    // The car may still be rolling, so each coin starts from where it is now. Once the car is
    // gone, its last known position serves.
    if (engine::GameObject* car = m_From.Get()) m_FromPos = car->transform().position();
    if (flyingCoin_ && mouth) {
      engine::GameObject* coin = engine::Instantiate(*flyingCoin_, gameObject());
      coin->transform().SetPosition({m_FromPos.x, m_FromPos.y, mouth->transform().position().z});
      engine::WeakRef<engine::GameObject> flying = coin;
      // Flights overlap, as a coin takes 0.7 s and the next leaves after 0.15 s. The coin and the
      // jar are held weakly because either may be gone when the flight ends.
      engine::Tweens::Move(coin, mouth->transform().position(), kFlight)
          .SetEase(engine::Ease::InOutQuad)
          .OnComplete([self, flying] {
            if (engine::GameObject* c = flying.Get()) engine::Destroy(c);
            if (CoinJar* jar = self.Get()) jar->Land();
          });
    } else {
      // Without a coin to fly it counts as landed at once, so the heap still reaches its level.
      Land();
    }
    co_await engine::WaitSeconds{kBetween};
  }
}

void CoinJar::Land() {
  ++m_Landed;
  const float share = m_Total > 0 ? static_cast<float>(m_Eaten) / static_cast<float>(m_Total) : 0.0f;
  // With 30 of 40 eaten, 12 coins fly and each raises the level by 0.0625, ending at 0.75. The
  // share comes from all the coins eaten, not from those shown.
  ShowLevel(share * static_cast<float>(m_Landed) / static_cast<float>(std::max(m_Flying, 1)));
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("jar_clink", 0.7f);
}

void RegisterCoinJar(engine::Registry& r) {
  r.Register<CoinJar>("CoinJar")
      .Field("_Fill", &CoinJar::fill_)
      .Field("_Mouth", &CoinJar::mouth_)
      .Field("_FlyingCoin", &CoinJar::flyingCoin_)
      .Field("_FillHeight", &CoinJar::fillHeight_)
      .State("m_Eaten", &CoinJar::m_Eaten)
      .State("m_Total", &CoinJar::m_Total)
      .State("m_Flying", &CoinJar::m_Flying)
      .State("m_Landed", &CoinJar::m_Landed)
      .State("m_Level", &CoinJar::m_Level);
}

}  // namespace game
