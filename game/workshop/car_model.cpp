/*
 * Builds the workshop's car from the child's record and then lets parts be swapped on it. Start
 * puts together the painted body, the wheels, the roof light, the decorations and the dino, taking
 * the templates of the mounted parts from the MS_Builder scene by the ids in the record. Later the
 * Rec methods tell whether a part is near its mounting place and hide or show the mounted one, and
 * the Binding methods glide the new part there, write its id to the record and retire the old one.
 * The dino reacts to painting and to long idleness.
 */
#include "game/workshop/car_model.h"

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event_listener.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/core/timed_calls.h"
#include "game/paint/color_bar.h"
#include "game/records/mgr_data.h"
#include "game/workshop/body_picture.h"
#include "game/workshop/decorate.h"
#include "game/workshop/delayed_step.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/wheel.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::GameTime().time); }

// The template of that index; a record naming one the list does not have gets the first
// (with a warning), as the driving car and the garage do, so the car is never left without it.
const engine::Prefab* PrefabAt(const std::vector<std::shared_ptr<engine::Prefab>>& list, int id, const char* what) {
  // A negative id, one past the end and an empty entry are treated alike: with a list of 3, id 3
  // gives entry 0.
  if (id >= 0 && id < static_cast<int>(list.size()) && list[id]) return list[id].get();
  const bool fallback = !list.empty() && list[0];
  engine::Log::Warning(std::string("No ") + what + " template " + std::to_string(id) +
                  (fallback ? ": the first is used" : ""));
  return fallback ? list[0].get() : nullptr;
}

void Connect(engine::Joint2D* joint, engine::Rigidbody2D* body) {
  if (joint) joint->SetConnectedBody(body);
}

}  // namespace

void CarModel::Start() {
  if (engine::GameObject* center = gCenter_.Get())
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>())
      body->SetCenterOfMass(center->transform().localPosition().xy());
  m_StopTime = Now();
  // Must come before Init, whose wheel, roof light and decoration steps return at once without the
  // builder scene.
  m_MgrScene = dynamic_cast<MS_Builder*>(Mgr::Scene());
  Init();
  initDino();
}

void CarModel::Update() {
  if (engine::Gestures::fingerCount() >= 1) m_StopTime = Now();
}

void CarModel::Init() {
  InitBody();
  InitWheel(true);
  InitWheel(false);
  InitTopLight();
  InitDecorates();
  // Last, so that the car is already put together when the scene fades in.
  FadeScene::FadeIn();
}

// Gives the car a texture of its own to paint on, so that the shared blank one is not altered. It
// is filled from the saved picture when there is one of the right size, else from the blank.
void CarModel::InitBody() {
  AreaPaint* paint = areaPaint_.Get();
  if (!paint || !paint->paintTex_) return;
  const std::shared_ptr<engine::Texture> blank = paint->paintTex_;
  auto copy = std::make_shared<engine::Texture>(blank->width(), blank->height());
  copy->name = blank->name;
  bool fromPicture = false;
  MgrData* data = Mgr::Data();
  if (data && data->car_ && !data->car_->bodyName_.empty()) {
    if (auto picture = data->LoadBody(*data->car_)) {
      fromPicture = CopyImageToTexture(*picture, *copy);
      // A picture of another size is not this body's: start from the blank one.
      if (!fromPicture) engine::Log::Warning("The body picture " + data->car_->bodyName_ + " does not fit the body");
    }
  }
  // CopyImageToTexture copies nothing when the sizes differ, so this covers that case as well as a
  // car with no saved picture.
  if (!fromPicture) {
    copy->SetPixels32(blank->GetPixels32());
    copy->Apply();
  }
  paint->paintTex_ = copy;
  paint->CreatePaint();
  paint->ReadPaintTex(copy);
}

// Replaces the wheel on one side by the one in the record. The new wheel takes over the old one's
// world position, which is why that is read before the old object is destroyed; with no old wheel
// the car's own position serves.
void CarModel::InitWheel(bool left) {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = Mgr::Data();
  if (!builder || !data || !data->car_) return;
  engine::WeakRef<Wheel>& slot = left ? leftWheel_ : rightWheel_;
  engine::Vec3 place = transform().position();
  if (Wheel* old = slot.Get()) {
    place = old->transform().position();
    engine::Destroy(old->gameObject());
  }
  const int id = left ? data->car_->leftWheelID_ : data->car_->rightWheelID_;
  const engine::Prefab* prefab = PrefabAt(builder->wheelPrefabs_, id, "wheel");
  if (!prefab) return;
  engine::GameObject* copy = engine::Instantiate(*prefab);
  Wheel* wheel = copy->GetComponentInChildren<Wheel>(true);
  if (!wheel) {
    engine::Log::Warning("The wheel template " + std::to_string(id) + " has no Wheel");
    engine::Destroy(copy);
    return;
  }
  wheel->transform().SetPosition(place);
  slot = wheel;
  if (engine::GameObject* bottom = wheel->bottom_.Get()) bottom->SetActive(false);
  auto* body = wheel->gameObject()->GetComponent<engine::Rigidbody2D>();
  // Joint and spring both hold the wheel, so both must get the new body; one left behind would
  // still refer to the old wheel's.
  Connect(left ? leftWheelJoint_.Get() : rightWheelJoint_.Get(), body);
  Connect(left ? leftSpring_.Get() : rightSpring_.Get(), body);
  After(0.1f, wheel, [wheel] { wheel->SetState(Wheel::State::Binding); });
}

// A negative id in the record means that no roof light is made, and one already in the scene then
// stays.
void CarModel::InitTopLight() {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = Mgr::Data();
  if (!builder || !data || !data->car_ || data->car_->topLightID_ < 0) return;
  engine::GameObject* place = topLightPos_.Get();
  if (!place) return;
  // Only the behaviour of a roof light already there goes, as the record's replaces it.
  if (Decorate* old = topLight_.Get()) engine::Destroy(old);
  const engine::Prefab* prefab = PrefabAt(builder->topLightsPrefabs_, data->car_->topLightID_, "roof light");
  if (!prefab) return;
  engine::GameObject* copy = engine::Instantiate(*prefab, place);
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalScale({1, 1, 1});
  Decorate* light = copy->GetComponentInChildren<Decorate>(true);
  topLight_ = light;
  if (light) After(0.1f, light, [light] { light->SetState(Decorate::State::Binding); });
}

void CarModel::InitDecorates() {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = Mgr::Data();
  if (!builder || !data || !data->car_) return;
  // Pairs a list of records with the template list its ids index, so that one loop serves rockets,
  // smokes and props. An id means something only within its own list.
  struct Kind {
    const std::vector<DecorateData>* records;
    const std::vector<std::shared_ptr<engine::Prefab>>* prefabs;
  };
  const Kind kinds[] = {{&data->car_->rockets_, &builder->rocketsPrefabs_},
                        {&data->car_->smokes_, &builder->smokesPrefabs_},
                        {&data->car_->props_, &builder->propsPrefabs_}};
  for (const Kind& kind : kinds) {
    for (const DecorateData& d : *kind.records) {
      const engine::Prefab* prefab = PrefabAt(*kind.prefabs, d.id_, "decoration");
      if (!prefab) continue;
      engine::GameObject* copy = engine::Instantiate(*prefab, gameObject());
      copy->transform().SetLocalPosition(d.pos_);
      copy->transform().SetLocalRotation(d.rot_);
      // Position and rotation come from the record, relative to the car; the size does not and is
      // 0.9 for every decoration.
      copy->transform().SetLocalScale(engine::Vec3::One() * 0.9f);
      if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = d.ord_;
      Decorate* piece = copy->GetComponentInChildren<Decorate>(true);
      if (piece) After(0.1f, piece, [piece] { piece->SetState(Decorate::State::Binding); });
    }
  }
}

void CarModel::initDino() {
  engine::GameObject* rocker = rocker_.Get();
  if (dinoPrefab_ && rocker) {
    engine::GameObject* dino = engine::Instantiate(*dinoPrefab_, rocker);
    dino->transform().SetLocalPosition({m_DinoPos.x, m_DinoPos.y, 0});
    if (auto* animator = dino->GetComponentInChildren<engine::Animator>(true)) {
      m_DinoAnim = animator;
      animator->SetBool("IsDriving", false);
    }
    // Held weakly, so that a call after the car has gone finds null and does nothing.
    engine::WeakRef<CarModel> self = this;
    engine::UIEventListener::Get(dino)->onDragOver.Subscribe([self](engine::GameObject*, engine::GameObject*) {
      CarModel* car = self.Get();
      MS_Builder* builder = car ? car->m_MgrScene.Get() : nullptr;
      AreaPaint* paint = car ? car->areaPaint_.Get() : nullptr;
      if (builder && paint && builder->GetBuilderMode() == BuilderMode::Paint && paint->CanPaint()) car->PlayDino("AT");
    });
  }
  if (TimedCalls* tool = Mgr::Tool()) {
    engine::WeakRef<CarModel> self = this;
    tool->RandomMethod(gameObject(), [self](float dur) {
      if (CarModel* car = self.Get()) car->IdleReaction(dur);
    }, 3, 7);
  }
  if (engine::GameObject* body = body_.Get()) {
    engine::WeakRef<CarModel> self = this;
    engine::UIEventListener::Get(body)->onDragOver.Subscribe([self](engine::GameObject*, engine::GameObject*) {
      CarModel* car = self.Get();
      MS_Builder* builder = car ? car->m_MgrScene.Get() : nullptr;
      if (builder && builder->GetBuilderMode() == BuilderMode::Paint)
        if (ColorBar* bar = builder->colorBar_.Get()) bar->StopSelect();
    });
  }
}

// Plays only after more than 8 seconds without a finger and from the Default state, so that other
// reactions are not cut short. With the last touch at 20, a call at 27 does nothing; at 29 a dur
// of 6 gives Sleep and 4 gives Doubt.
void CarModel::IdleReaction(float dur) {
  engine::Animator* animator = m_DinoAnim.Get();
  if (!animator || Now() - m_StopTime <= 8 || !animator->IsInState("Default")) return;
  animator->Play(dur > 5 ? "Sleep" : "Doubt");
}

void CarModel::PlayDino(const char* state) {
  if (engine::Animator* animator = m_DinoAnim.Get()) animator->Play(state);
}

void CarModel::BindingAction() { PlayDino(engine::Random::Value() > 0.5f ? "Laugh" : "AO"); }

void CarModel::EndAction() { PlayDino("Laugh"); }

// Besides answering, this previews the swap: the mounted wheel near the given point vanishes, and
// both are shown again when it is near neither. Left is tested first, so a point within reach of
// both counts as Left.
CarModel::RecResult CarModel::RecWheelDistance(engine::Transform* t) {
  if (!t) return RecResult::None;
  Wheel* left = leftWheel_.Get();
  Wheel* right = rightWheel_.Get();
  const engine::Vec3 p = t->position();
  if (left && engine::Vec3::Distance(p, left->transform().position()) < m_RecWheelDistance) {
    left->SetAppearState(Wheel::AppearState::Disappear);
    return RecResult::Left;
  }
  if (right && engine::Vec3::Distance(p, right->transform().position()) < m_RecWheelDistance) {
    right->SetAppearState(Wheel::AppearState::Disappear);
    return RecResult::Right;
  }
  if (left) left->SetAppearState(Wheel::AppearState::Appear);
  if (right) right->SetAppearState(Wheel::AppearState::Appear);
  return RecResult::None;
}

CarModel::RecResult CarModel::RecDecorateDistance(Decorate* d) {
  if (!d || d->type_ != Decorate::Type::Toplight) return RecResult::None;
  engine::GameObject* place = topLightPos_.Get();
  if (!place) return RecResult::None;
  Decorate* mounted = topLight_.Get();
  // The place itself is measured, not the mounted light, so a car without a roof light can still
  // catch one.
  if (engine::Vec3::Distance(d->transform().position(), place->transform().position()) < m_RecTopLightDistance) {
    if (mounted) mounted->SetAppearState(Decorate::AppearState::Disappear);
    return RecResult::TopLight;
  }
  if (mounted) mounted->SetAppearState(Decorate::AppearState::Appear);
  return RecResult::None;
}

void CarModel::BindingLeft(Wheel* w) { BindingWheel(w, true); }
void CarModel::BindingRight(Wheel* w) { BindingWheel(w, false); }

// Works in two stages. At once the wheel starts its 0.3 second glide and its id goes to the
// record; after the same 0.3 seconds the joints, the slot and the old wheel are switched over, so
// the old wheel stays connected until the new one has arrived.
void CarModel::BindingWheel(Wheel* w, bool left) {
  if (!w) return;
  w->SetState(Wheel::State::PreBinding);
  if (Wheel* mounted = (left ? leftWheel_ : rightWheel_).Get())
    engine::Tweens::Move(w->gameObject(), mounted->transform().position(), 0.3f);
  if (MgrData* data = Mgr::Data(); data && data->car_)
    (left ? data->car_->leftWheelID_ : data->car_->rightWheelID_) = w->id_;
  // The delayed step is tied to the car, not to the wheel, which may be destroyed during the
  // glide; the weak reference then gives null and the mounted wheel stays.
  engine::WeakRef<Wheel> held = w;
  After(0.3f, this, [this, held, left] {
    Wheel* wheel = held.Get();
    if (!wheel) return;
    auto* body = wheel->gameObject()->GetComponent<engine::Rigidbody2D>();
    Connect(left ? leftWheelJoint_.Get() : rightWheelJoint_.Get(), body);
    Connect(left ? leftSpring_.Get() : rightSpring_.Get(), body);
    engine::WeakRef<Wheel>& slot = left ? leftWheel_ : rightWheel_;
    // A wheel that is bound again while already mounted is the slot's own and must not be
    // destroyed.
    if (Wheel* old = slot.Get(); old && old != wheel) old->SetState(Wheel::State::Destroy);
    slot = wheel;
    wheel->SetState(Wheel::State::Binding);
  });
}

// The same two stages for a roof light, but the id is recorded only at the end, together with the
// swap. If the light or its place is gone by then, neither the record nor the mounted light
// changes.
void CarModel::BindingDecorate(Decorate* d) {
  if (!d || d->type_ != Decorate::Type::Toplight) return;
  engine::GameObject* place = topLightPos_.Get();
  if (!place) return;
  d->SetState(Decorate::State::PreBinding);
  engine::Tweens::Move(d->gameObject(), place->transform().position(), 0.3f);
  engine::Tweens::RotateZ(d->gameObject(), transform().eulerAngles().z, 0.3f);
  engine::WeakRef<Decorate> held = d;
  After(0.3f, this, [this, held] {
    Decorate* light = held.Get();
    engine::GameObject* where = topLightPos_.Get();
    if (!light || !where) return;
    if (Decorate* old = topLight_.Get(); old && old != light) old->SetState(Decorate::State::Destroy);
    topLight_ = light;
    // Becomes the place's child only after the glide, and from then on moves with the car.
    light->transform().SetParent(&where->transform(), true);
    light->SetState(Decorate::State::Binding);
    if (MgrData* data = Mgr::Data(); data && data->car_) data->car_->topLightID_ = light->id_;
  });
}

void RegisterCarModel(engine::Registry& r) {
  r.Register<CarModel>("CarModel")
      .Field("_LeftWheelJoint", &CarModel::leftWheelJoint_)
      .Field("_RightWheelJoint", &CarModel::rightWheelJoint_)
      .Field("_LeftWheel", &CarModel::leftWheel_)
      .Field("_RightWheel", &CarModel::rightWheel_)
      .Field("_LeftSpring", &CarModel::leftSpring_)
      .Field("_RightSpring", &CarModel::rightSpring_)
      .Field("_GCenter", &CarModel::gCenter_)
      .Field("_TopLightPos", &CarModel::topLightPos_)
      .Field("_TopLight", &CarModel::topLight_)
      .Field("_TopLightHint", &CarModel::topLightHint_)
      .Field("_AreaPaint", &CarModel::areaPaint_)
      .Field("_DinoPrefab", &CarModel::dinoPrefab_)
      .Field("_Rocker", &CarModel::rocker_)
      .Field("_Body", &CarModel::body_)
      .Field("m_RecWheelDistance", &CarModel::m_RecWheelDistance)
      .Field("m_RecTopLightDistance", &CarModel::m_RecTopLightDistance)
      .State("m_DinoAnim", &CarModel::m_DinoAnim)
      .State("m_DinoPos", &CarModel::m_DinoPos)
      .State("m_StopTime", &CarModel::m_StopTime);
}

}  // namespace game
