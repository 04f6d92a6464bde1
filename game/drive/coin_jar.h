// The jar at the finish: the coins the car ate fly in from the car one after another and
// the heap inside grows with each one, to the share of the adventure's coins that the car
// ate. A picture only: an empty jar gets the same cheer as a full one.
#pragma once

#include <memory>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class Registry;
}

namespace game {

class CoinJar final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> fill_;    // the heap of coins inside, at its full size
  engine::WeakRef<engine::GameObject> mouth_;   // where the coins drop in
  std::shared_ptr<engine::Prefab> flyingCoin_;  // one coin on its way to the jar
  float fillHeight_ = 1;                        // height of the full heap, in the jar's units

  int m_Eaten = 0;
  int m_Total = 0;
  int m_Flying = 0;    // coins shown flying in (at most a handful)
  int m_Landed = 0;
  float m_Level = 0;   // share of the heap shown, 0 to 1

  // Starts the cheer and the coins' flight, each from where `from` (the car) is then.
  void Fill(int eaten, int total, engine::GameObject* from);

  void Awake() override;

 private:
  engine::Sequence IE_Fill();
  void Land();
  void ShowLevel(float level);

  engine::WeakRef<engine::GameObject> m_From;
  engine::Vec3 m_FromPos;    // where `m_From` was last seen
  engine::Vec3 m_FillPos;    // the heap's place and size when full
  engine::Vec3 m_FillScale;
};

void RegisterCoinJar(engine::Registry& r);

}  // namespace game
