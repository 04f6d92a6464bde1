/*
 * Makes fish wander around the place where they started, with young that trail after their mother.
 * A timer, coming into view and messages lead to Swim, which picks a target, turns the fish,
 * starts the tween and calls the young. Each ChildFish waits a little and then heads for its
 * mother's target plus its own offset. The two share targetPos_ and the sign of the mother's x
 * scale, so Swim sets both before it calls the young.
 */
#include "game/props/fish.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/core/visibility_relay.h"
#include "game/props/adventure_car.h"

namespace game {

namespace {

constexpr float kSwimTime = 3;  // seconds per swim, and between swims
constexpr float kDartTime = 0.6f;  // a tapped fish darts off to its next place in this time
constexpr int kInFront = 28, kBehind = 92;

}  // namespace

void Fish::Awake() {
  OnMessage("Move", [this](const engine::MessageArg&) { Move(); });
  OnMessage("Dart", [this](const engine::MessageArg&) { Dart(); });
}

void Fish::Start() {
  m_Rate = engine::Random::Range(0.5f, 1.0f);
  if (isMother_) {
    // m_Rate is both the fish's size and the factor on its sideways range, so a mother is larger
    // and roams wider than the others.
    m_Rate = engine::Random::Range(1.1f, 1.4f);
  } else if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>()) {
    sprite->sortingOrder = engine::Random::Range(0, 2) == 0 ? kInFront : kBehind;
  }
  m_StartPos = transform().position();
  engine::WeakRef<Fish> self = this;
  if (TimedCalls* tool = Mgr::Tool()) tool->RandomMethod(gameObject(), [self] {
      if (Fish* f = self.Get()) f->Move();
    }, kSwimTime, kSwimTime);
  VisibleEvent::Get(gameObject())->Event_BecameVisible.Subscribe([self] {
    if (Fish* f = self.Get()) f->Move();
  });
}

void Fish::Move() {
  // Fish out of view start no new swim; becoming visible calls Move at once, without waiting for
  // the timer.
  if (RendererVisible(gameObject())) Swim(kSwimTime, engine::Ease::Linear);
}

void Fish::Dart() {
  // Ends the swim under way, so that two tweens do not pull at the position together.
  engine::Tweens::Kill(gameObject());
  Swim(kDartTime, engine::Ease::OutQuad);
}

void Fish::Swim(float seconds, engine::Ease ease) {
  // An offset from the start position, not from here, so the fish does not wander off over time.
  // With a range of -4 to 4 and m_Rate 0.5, dx lies between -1 and 1.
  const float dx = engine::Random::Range(minRange_.x * 0.5f * m_Rate, m_Rate * maxRange_.x * 0.5f);
  const engine::Vec3 here = transform().position();
  const float s = here.x < m_StartPos.x + dx ? 1.0f : -1.0f;  // heads right or left
  transform().SetLocalScale(engine::Vec3{s, 1, 1} * m_Rate);
  const float dy = engine::Random::Range(minRange_.y, maxRange_.y);
  targetPos_ = {m_StartPos.x + dx, m_StartPos.y + dy, here.z};
  engine::Tweens::Move(gameObject(), targetPos_, seconds).SetEase(ease);
  if (engine::GameObject* young = children_.Get())
    for (ChildFish* child : young->GetComponentsInChildren<ChildFish>(true)) child->FollowMe(this);
}

void ChildFish::Start() { m_Rate = engine::Random::Range(0.3f, 0.5f); }

void ChildFish::FollowMe(Fish* mother) {
  if (!mother) return;
  engine::WeakRef<ChildFish> self = this;
  engine::WeakRef<Fish> weakMother = mother;
  // Each young fish draws its own delay for each swim, so they set off one after another. Either
  // fish may be gone by the time it ends, hence the two weak references.
  const float delay = engine::Random::Range(0.3f, 1.0f);
  if (TimedCalls* tool = Mgr::Tool()) tool->YieldMethod(delay, [self, weakMother] {
      ChildFish* c = self.Get();
      Fish* m = weakMother.Get();
      if (c && m) c->Follow(*m);
    });
}

void ChildFish::Follow(const Fish& mother) {
  const engine::Vec3 motherAt = mother.transform().position();
  // Measured at the first follow and then kept, so random shifts do not add up from swim to swim.
  // A zero vector stands for not yet measured.
  if (m_StartDis == engine::Vec3{}) m_StartDis = transform().position() - motherAt;
  const float facing = mother.transform().localScale().x < 0 ? -1.0f : 1.0f;
  transform().SetLocalScale({m_Rate * facing, m_Rate, m_Rate});
  // The shift is drawn anew each time: with an offset of (-2, -1) and a mother bound for (10, 5),
  // the young one ends between 8 and 9 in x and 4 and 5 in y.
  const engine::Vec3 target = m_StartDis + mother.targetPos_ +
                              engine::Vec3{engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f), 0};
  // Takes the full swim time even when the mother darts, so the young catch up later.
  engine::Tweens::Move(gameObject(), target, kSwimTime).SetEase(engine::Ease::Linear);
}

void RegisterFish(engine::Registry& r) {
  r.Register<Fish>("Fish")
      .Field("_MaxRange", &Fish::maxRange_, {-1000, 1000})
      .Field("_MinRange", &Fish::minRange_, {-1000, 1000})
      .Field("_Children", &Fish::children_)
      .Field("_IsMother", &Fish::isMother_)
      .State("_TargetPos", &Fish::targetPos_)
      .State("m_StartPos", &Fish::m_StartPos)
      .State("m_Rate", &Fish::m_Rate);
}

void RegisterChildFish(engine::Registry& r) {
  r.Register<ChildFish>("ChildFish").State("m_Rate", &ChildFish::m_Rate).State("m_StartDis", &ChildFish::m_StartDis);
}

}  // namespace game
