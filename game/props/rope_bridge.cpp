

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "game/core/contact_relay.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/drive/adventure.h"
#include "game/drive/car.h"
#include "game/drive/ms_exp.h"
#include "game/props/adventure_car.h"
#include "game/props/rope_bridge.h"
#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// The turn `a` of every plank's half-angle for planks of `length` hanging in a circular arc
// between two ties `span` apart at the same height: plank k leans by -a + 2a (k + 0.5) / n.
// The arc's width shrinks as it bends, so the turn is found by halving the interval.
float ArcTurn(int n, float length, float span) {
  auto width = [&](float a) {
    float w = 0;
    for (int k = 0; k < n; ++k) w += length * std::cos(-a + 2 * a * (k + 0.5f) / n);
    return w;
  };
  float lo = 0, hi = kPi / 2;
  for (int i = 0; i < 40; ++i) {
    const float mid = (lo + hi) / 2;
    (width(mid) > span ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// A knock a little higher for each plank along the bridge: a crossing plays a rising scale.
float KnockPitch(int index, int count) {
  return count > 1 ? 0.8f + 0.6f * static_cast<float>(index) / static_cast<float>(count - 1) : 1.0f;
}

}  // namespace

std::string RopeBridge::Fault() const {
  if (plankCount_ < 2) return "a rope bridge needs at least 2 planks, not " + std::to_string(plankCount_);
  const float length = PlankLength();
  if (length < kShortestPlank || length > kLongestPlank)
    return "its planks would be " + std::to_string(length) + " units long (span " + std::to_string(span_) +
           " x slack " + std::to_string(slack_) + " / " + std::to_string(plankCount_) + " planks): a wheel crosses planks " +
           "of " + std::to_string(kShortestPlank) + " to " + std::to_string(kLongestPlank) + " units";
  return {};
}

void RopeBridge::Start() {
  m_MgrScene = CurrentAdventure();
  if (std::string fault = Fault(); !fault.empty()) {
    engine::Log::Warning("The rope bridge \"" + gameObject()->Path() + "\" builds no planks: " + fault);
    return;
  }
  Build();
  engine::WeakRef<RopeBridge> self = this;
  if (Adventure* adventure = m_MgrScene.Get())
    adventure->SubscribeCarPutBack([self] {
      if (RopeBridge* bridge = self.Get()) bridge->OnCarPutBack();
    });
}

void RopeBridge::Build() {
  const int n = plankCount_;
  const float length = PlankLength();
  const float a = ArcTurn(n, length, span_);
  engine::Vec2 joint{0, 0};  // the left end of the plank being laid, in the bridge's own axes
  engine::Rigidbody2D* previous = nullptr;
  for (int k = 0; k < n; ++k) {
    const float turn = -a + 2 * a * (k + 0.5f) / n;
    const engine::Vec2 along{std::cos(turn), std::sin(turn)};
    const engine::Vec2 middle = joint + along * (length / 2);

    engine::GameObject* plank = engine::GameObject::Create("Plank " + std::to_string(k), gameObject());
    plank->SetTag(gameObject()->tag());
    plank->SetLayer(gameObject()->layer());
    plank->transform().SetLocalPosition({middle.x, middle.y, 0});
    plank->transform().SetLocalEulerAngles({0, 0, turn * 180 / kPi});
    auto* box = plank->AddComponent<engine::BoxCollider2D>();
    box->SetSize({length, kPlankThickness});
    box->SetOffset({0, -kPlankThickness / 2});  // the plank's top is the road
    box->SetFriction(1);
    auto* body = plank->AddComponent<engine::Rigidbody2D>();
    body->SetMass(plankMass_);
    // Damped, so that a bridge the car has left soon hangs still again.
    body->SetDrag(1.5f);
    body->SetAngularDrag(2);
    if (plankArt_ && plankArt_->root) {
      engine::GameObject* art = engine::Instantiate(*plankArt_, plank);
      art->transform().SetLocalPosition({0, 0, 0});
      art->transform().SetLocalScale({length / artLength_, 1, 1});
      for (auto* renderer : art->GetComponentsInChildren<engine::Renderer>()) renderer->sortingOrder += plankOrder_;
    }
    // Hinged to the left bank or to the plank before, at its left end.
    auto* hinge = plank->AddComponent<engine::HingeJoint2D>();
    hinge->SetAnchor({-length / 2, 0});
    if (previous) hinge->SetConnectedBody(previous);
    if (k == n - 1) {  // and the last one to the right bank
      auto* tie = plank->AddComponent<engine::HingeJoint2D>();
      tie->SetAnchor({length / 2, 0});
    }

    const int index = k;
    engine::WeakRef<RopeBridge> self = this;
    Collider2DEvent* relay = Collider2DEvent::Get(plank);
    relay->Event_ColliderEnter2D.Subscribe([self, index](engine::GameObject*, const engine::Collision2D& c) {
      if (RopeBridge* bridge = self.Get()) bridge->OnPlankTouched(index, c.gameObject);
    });
    relay->Event_ColliderExit2D.Subscribe([self, index](engine::GameObject*, const engine::Collision2D& c) {
      if (RopeBridge* bridge = self.Get()) bridge->OnPlankLeft(index, c.gameObject);
    });

    m_Planks.push_back(plank);
    m_RestPositions.push_back(plank->transform().position());
    m_RestAngles.push_back(plank->transform().eulerAngles().z);
    previous = body;
    joint = joint + along * length;
  }
}

float RopeBridge::Sag() const {
  const float tieY = transform().position().y;
  float lowest = tieY;
  for (const auto& plank : m_Planks)
    if (plank) lowest = std::min(lowest, plank->transform().position().y);
  return tieY - lowest;
}

bool RopeBridge::IsCarPart(engine::GameObject* other) const {
  return other && (CarByObject(m_MgrScene, other) || CarOfWheel(m_MgrScene, other));
}

void RopeBridge::OnPlankTouched(int index, engine::GameObject* other) {
  if (!IsCarPart(other)) return;
  m_Touching.insert(index);
  SetState(State::Carrying);
  if (!m_Knocked.insert(index).second) return;
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("plank_tok", 1, KnockPitch(index, plankCount_));
}

void RopeBridge::OnPlankLeft(int index, engine::GameObject* other) {
  if (!IsCarPart(other)) return;
  if (auto it = m_Touching.find(index); it != m_Touching.end()) m_Touching.erase(it);
  if (m_Touching.empty()) SetState(State::Still);
}

void RopeBridge::SetState(State state) {
  if (state == m_State) return;
  m_State = state;
  if (state == State::Carrying) {
    ++m_Crossings;
    // The car comes on: the ropes creak and the driver feels the bridge give.
    if (MgrAudio* audio = Mgr::Audio()) audio->Play("rope_creak");
    if (Car* car = CarOf(m_MgrScene)) car->Surprise();
  } else {
    m_Knocked.clear();  // the next crossing plays its tune again
  }
}

void RopeBridge::OnCarPutBack() {
  m_Touching.clear();
  SetState(State::Still);
  for (size_t k = 0; k < m_Planks.size(); ++k) {
    engine::GameObject* plank = m_Planks[k].Get();
    if (!plank) continue;
    plank->transform().SetPosition(m_RestPositions[k]);
    const engine::Vec3 e = plank->transform().eulerAngles();
    plank->transform().SetEulerAngles({e.x, e.y, m_RestAngles[k]});
    if (auto* body = plank->GetComponent<engine::Rigidbody2D>()) {
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
      body->WakeUp();
    }
  }
}

void RegisterRopeBridge(engine::Registry& r) {
  r.Register<RopeBridge>("RopeBridge")
      .Field("_PlankCount", &RopeBridge::plankCount_, {2, 40})
      .Field("_Span", &RopeBridge::span_, {1, 60})
      .Field("_Slack", &RopeBridge::slack_, {1, 1.3f})
      .Field("_PlankMass", &RopeBridge::plankMass_, {10, 5000})
      .Field("_PlankArt", &RopeBridge::plankArt_)
      .Field("_ArtLength", &RopeBridge::artLength_, {0.1f, 10})
      .Field("_PlankOrder", &RopeBridge::plankOrder_, {-1000, 1000})
      .Needs({"_PlankArt"})
      .Check([](const RopeBridge& b) { return b.Fault(); })
      .EnumState("m_State", &RopeBridge::GetState, RopeBridge::kStateNames)
      .State("m_Sag", &RopeBridge::Sag)
      .State("m_Knocked", &RopeBridge::PlanksKnocked)
      .State("m_Crossings", &RopeBridge::Crossings);
}

}  // namespace game
