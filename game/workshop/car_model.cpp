/*
 * Builds the car in Start from the current record in MgrData, then keeps that record in step as
 * wheels and roof lights are swapped. The Init methods turn template ids into copies and put them
 * in the Binding state after a short wait. During a drag the Rec methods tell whether a held part
 * is near its mounting place; the Binding methods then glide it there and replace the old part 0.3
 * seconds later. Mounted parts are weak references, so they are checked before use.
 */
#include "game/workshop/car_model.h"

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/gesture/finger_gestures.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event_listener.h"
#include "game/core/app.h"
#include "game/core/fade_scene.h"
#include "game/core/mgr_tool.h"
#include "game/paint/color_bar.h"
#include "game/records/mgr_data.h"
#include "game/workshop/body_picture.h"
#include "game/workshop/decorate.h"
#include "game/workshop/later.h"
#include "game/workshop/ms_builder.h"
#include "game/workshop/wheel.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::GameTime().time); }

// The template of that index; a record naming one the list does not have gets the first
// (with a warning), as the driving car and the garage do, so the car is never left without it.
const engine::Prefab* PrefabAt(const std::vector<std::shared_ptr<engine::Prefab>>& list, int id, const char* what) {
  // An empty entry counts as missing too. With five templates, id 7 and id -1 both give the first
  // one; if that is empty as well the result is null and the callers leave the part out.
  if (id >= 0 && id < static_cast<int>(list.size()) && list[id]) return list[id].get();
  const bool fallback = !list.empty() && list[0];
  App::LogWarning(std::string("No ") + what + " template " + std::to_string(id) +
                  (fallback ? ": the first is used" : ""));
  return fallback ? list[0].get() : nullptr;
}

void Connect(engine::Joint2D* joint, engine::Rigidbody2D* body) {
  if (joint) joint->SetConnectedBody(body);
}

}  // namespace

void CarModel::Start() {
  if (engine::GameObject* center = _GCenter.Get())
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>())
      body->SetCenterOfMass(center->transform().localPosition().xy());
  // Idle time counts from here, so the dinosaur does not react to the time before the car existed.
  m_StopTime = Now();
  // Must come before Init: wheels, roof light and decorations take their templates from this
  // builder, and without it those steps return and build nothing.
  m_MgrScene = dynamic_cast<MS_Builder*>(App::MgrScene());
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
  // Comes last, so the scene fades in on a car that is already assembled.
  FadeScene::FadeIn();
}

void CarModel::InitBody() {
  AreaPaint* paint = _AreaPaint.Get();
  if (!paint || !paint->_PaintTex) return;
  const std::shared_ptr<engine::Texture> blank = paint->_PaintTex;
  // The saved picture is written into a copy of the same size, which leaves the blank texture
  // unchanged. The copy then takes its place in _PaintTex before CreatePaint and ReadPaintTex run.
  auto copy = std::make_shared<engine::Texture>(blank->width(), blank->height());
  copy->name = blank->name;
  bool fromPicture = false;
  MgrData* data = App::MgrData();
  if (data && data->_Car && !data->_Car->_BodyName.empty()) {
    if (auto picture = data->LoadBody(*data->_Car)) {
      fromPicture = CopyImageToTexture(*picture, *copy);
      // A picture of another size is not this body's: start from the blank one.
      if (!fromPicture) App::LogWarning("The body picture " + data->_Car->_BodyName + " does not fit the body");
    }
  }
  // Reached with no record, no picture name, a picture that did not load or one of the wrong size.
  // CopyImageToTexture writes nothing on a mismatch, so the copy has to be filled from the blank
  // here.
  if (!fromPicture) {
    copy->SetPixels32(blank->GetPixels32());
    copy->Apply();
  }
  paint->_PaintTex = copy;
  paint->CreatePaint();
  paint->ReadPaintTex(copy);
}

void CarModel::InitWheel(bool left) {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = App::MgrData();
  if (!builder || !data || !data->_Car) return;
  engine::WeakRef<Wheel>& slot = left ? _LeftWheel : _RightWheel;
  // The new wheel takes the position of the wheel now in the slot; an empty slot falls back to the
  // car's own position.
  engine::Vec3 place = transform().position();
  if (Wheel* old = slot.Get()) {
    place = old->transform().position();
    engine::Destroy(old->gameObject());
  }
  const int id = left ? data->_Car->_LeftWheelID : data->_Car->_RightWheelID;
  const engine::Prefab* prefab = PrefabAt(builder->_WheelPrefabs, id, "wheel");
  if (!prefab) return;
  engine::GameObject* copy = engine::Instantiate(*prefab);
  Wheel* wheel = copy->GetComponentInChildren<Wheel>(true);
  if (!wheel) {
    App::LogWarning("The wheel template " + std::to_string(id) + " has no Wheel");
    engine::Destroy(copy);
    return;
  }
  // The wheel is not made a child of the car: its position is set first, then the joint and the
  // spring take its rigidbody, and these hold it to the car.
  wheel->transform().SetPosition(place);
  slot = wheel;
  if (engine::GameObject* bottom = wheel->_Bottom.Get()) bottom->SetActive(false);
  auto* body = wheel->gameObject()->GetComponent<engine::Rigidbody2D>();
  Connect(left ? _LeftWheelJoint.Get() : _RightWheelJoint.Get(), body);
  Connect(left ? _LeftSpring.Get() : _RightSpring.Get(), body);
  After(0.1f, wheel, [wheel] { wheel->_State(Wheel::State::Binding); });
}

void CarModel::InitTopLight() {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = App::MgrData();
  // A negative id means the car has no roof light. It has to be caught here, because PrefabAt
  // would answer it with the first template and put a light on the car.
  if (!builder || !data || !data->_Car || data->_Car->_TopLightID < 0) return;
  engine::GameObject* place = _TopLightPos.Get();
  if (!place) return;
  // Only the behaviour of a roof light already there goes, as the record's replaces it.
  if (Decorate* old = _TopLight.Get()) engine::Destroy(old);
  const engine::Prefab* prefab = PrefabAt(builder->_TopLightsPrefabs, data->_Car->_TopLightID, "roof light");
  if (!prefab) return;
  engine::GameObject* copy = engine::Instantiate(*prefab, place);
  // The copy is a child of the mounting place, so a zero offset and a scale of one put it exactly
  // there, whatever offset the template carries.
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalScale({1, 1, 1});
  Decorate* light = copy->GetComponentInChildren<Decorate>(true);
  _TopLight = light;
  // Entering Binding uses references that Decorate::Start fills in, such as the builder; the 0.1
  // second wait gives Start time to run on the new copy.
  if (light) After(0.1f, light, [light] { light->_State(Decorate::State::Binding); });
}

void CarModel::InitDecorates() {
  MS_Builder* builder = m_MgrScene.Get();
  MgrData* data = App::MgrData();
  if (!builder || !data || !data->_Car) return;
  struct Kind {
    const std::vector<DecorateData>* records;
    const std::vector<std::shared_ptr<engine::Prefab>>* prefabs;
  };
  // Pairs each record list with its own template list, as an id is an index within its kind: id 2
  // among the rockets and id 2 among the props are different templates.
  const Kind kinds[] = {{&data->_Car->_Rockets, &builder->_RocketsPrefabs},
                        {&data->_Car->_Smokes, &builder->_SmokesPrefabs},
                        {&data->_Car->_Props, &builder->_PropsPrefabs}};
  for (const Kind& kind : kinds) {
    for (const DecorateData& d : *kind.records) {
      const engine::Prefab* prefab = PrefabAt(*kind.prefabs, d._ID, "decoration");
      if (!prefab) continue;
      // Made a child of the car before placing, because the recorded position and rotation are
      // applied as local values.
      engine::GameObject* copy = engine::Instantiate(*prefab, gameObject());
      copy->transform().SetLocalPosition(d._Pos);
      copy->transform().SetLocalRotation(d._Rot);
      // The same 0.9 that Decorate gives a piece when it binds, so rebuilt pieces match those
      // stuck on by hand.
      copy->transform().SetLocalScale(engine::Vec3::One() * 0.9f);
      // Restores the recorded drawing order, which decides what covers what where pieces overlap.
      if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = d._Ord;
      Decorate* piece = copy->GetComponentInChildren<Decorate>(true);
      if (piece) After(0.1f, piece, [piece] { piece->_State(Decorate::State::Binding); });
    }
  }
}

// Sets up three independent things: the dinosaur, its idle timer and the drag handler of the body.
// A missing prefab or parent skips just the first, and IdleReaction then finds no animator and
// returns. The handlers hold the car weakly, so a call that comes after the car is gone does
// nothing.
void CarModel::initDino() {
  engine::GameObject* rocker = _Rocker.Get();
  if (_DinoPrefab && rocker) {
    engine::GameObject* dino = engine::Instantiate(*_DinoPrefab, rocker);
    dino->transform().SetLocalPosition({m_DinoPos.x, m_DinoPos.y, 0});
    if (auto* animator = dino->GetComponentInChildren<engine::Animator>(true)) {
      m_DinoAnim = animator;
      animator->SetBool("IsDriving", false);
    }
    engine::WeakRef<CarModel> self = this;
    engine::UIEventListener::Get(dino)->onDragOver.Subscribe([self](engine::GameObject*, engine::GameObject*) {
      CarModel* car = self.Get();
      MS_Builder* builder = car ? car->m_MgrScene.Get() : nullptr;
      AreaPaint* paint = car ? car->_AreaPaint.Get() : nullptr;
      if (builder && paint && builder->_BuilderMode() == BuilderMode::Paint && paint->_CanPaint()) car->PlayDino("AT");
    });
  }
  if (MgrTool* tool = App::MgrTool()) {
    engine::WeakRef<CarModel> self = this;
    tool->RandomMethod(gameObject(), [self](float dur) {
      if (CarModel* car = self.Get()) car->IdleReaction(dur);
    }, 3, 7);
  }
  if (engine::GameObject* body = _Body.Get()) {
    engine::WeakRef<CarModel> self = this;
    // Dragging over the body in the Paint section ends the selection on the colour bar; in the
    // other sections the handler does nothing.
    engine::UIEventListener::Get(body)->onDragOver.Subscribe([self](engine::GameObject*, engine::GameObject*) {
      CarModel* car = self.Get();
      MS_Builder* builder = car ? car->m_MgrScene.Get() : nullptr;
      if (builder && builder->_BuilderMode() == BuilderMode::Paint)
        if (ColorBar* bar = builder->_ColorBar.Get()) bar->StopSelect();
    });
  }
}

// Reacts after more than 8 seconds without a finger, and from the Default state alone, so a
// running animation is not cut off. The length of the interval picks the reaction: 6 gives Sleep,
// 4 gives Doubt, and exactly 5 still gives Doubt.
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

// Answers for the held wheel and previews the swap by hiding the mounted wheel it would replace.
// The limit is strict: with 2, a distance of 1.9 matches and 2.0 does not. The left side is tested
// first and wins when both are in reach; with neither in reach both mounted wheels show again.
CarModel::RecResult CarModel::RecWheelDistance(engine::Transform* t) {
  if (!t) return RecResult::None;
  Wheel* left = _LeftWheel.Get();
  Wheel* right = _RightWheel.Get();
  const engine::Vec3 p = t->position();
  if (left && engine::Vec3::Distance(p, left->transform().position()) < m_RecWheelDistance) {
    left->_AppearState(Wheel::AppearState::Disappear);
    return RecResult::Left;
  }
  if (right && engine::Vec3::Distance(p, right->transform().position()) < m_RecWheelDistance) {
    right->_AppearState(Wheel::AppearState::Disappear);
    return RecResult::Right;
  }
  if (left) left->_AppearState(Wheel::AppearState::Appear);
  if (right) right->_AppearState(Wheel::AppearState::Appear);
  return RecResult::None;
}

// An empty mounting place still answers TopLight, so a light can be put on a car that has none.
// Decorate calls this on drags and again on release; repeated calls are cheap, since _AppearState
// ignores a state already set.
CarModel::RecResult CarModel::RecDecorateDistance(Decorate* d) {
  if (!d || d->_Type != Decorate::Type::Toplight) return RecResult::None;
  engine::GameObject* place = _TopLightPos.Get();
  if (!place) return RecResult::None;
  Decorate* mounted = _TopLight.Get();
  if (engine::Vec3::Distance(d->transform().position(), place->transform().position()) < m_RecTopLightDistance) {
    if (mounted) mounted->_AppearState(Decorate::AppearState::Disappear);
    return RecResult::TopLight;
  }
  if (mounted) mounted->_AppearState(Decorate::AppearState::Appear);
  return RecResult::None;
}

void CarModel::BindingLeft(Wheel* w) { BindingWheel(w, true); }
void CarModel::BindingRight(Wheel* w) { BindingWheel(w, false); }

void CarModel::BindingWheel(Wheel* w, bool left) {
  if (!w) return;
  w->_State(Wheel::State::PreBinding);
  if (Wheel* mounted = (left ? _LeftWheel : _RightWheel).Get())
    engine::Tweens::Move(w->gameObject(), mounted->transform().position(), 0.3f);
  if (MgrData* data = App::MgrData(); data && data->_Car)
    (left ? data->_Car->_LeftWheelID : data->_Car->_RightWheelID) = w->_ID;
  // The wheel may be destroyed during the glide; the weak reference then comes back empty and the
  // mounted wheel stays.
  engine::WeakRef<Wheel> held = w;
  After(0.3f, this, [this, held, left] {
    Wheel* wheel = held.Get();
    if (!wheel) return;
    auto* body = wheel->gameObject()->GetComponent<engine::Rigidbody2D>();
    // Joint and spring move to the new body before the old wheel is told to go, so they are not
    // left on a body about to be destroyed.
    Connect(left ? _LeftWheelJoint.Get() : _RightWheelJoint.Get(), body);
    Connect(left ? _LeftSpring.Get() : _RightSpring.Get(), body);
    engine::WeakRef<Wheel>& slot = left ? _LeftWheel : _RightWheel;
    // The comparison spares a wheel that is bound again to the slot it already fills.
    if (Wheel* old = slot.Get(); old && old != wheel) old->_State(Wheel::State::Destroy);
    slot = wheel;
    wheel->_State(Wheel::State::Binding);
  });
}

void CarModel::BindingDecorate(Decorate* d) {
  if (!d || d->_Type != Decorate::Type::Toplight) return;
  engine::GameObject* place = _TopLightPos.Get();
  if (!place) return;
  // Set before the glide: in PreBinding the piece ignores presses and drags, so a finger cannot
  // pull it away on its way to the roof.
  d->_State(Decorate::State::PreBinding);
  engine::Tweens::Move(d->gameObject(), place->transform().position(), 0.3f);
  // Turns the light to the car's own tilt, so it sits straight on a car standing at an angle.
  engine::Tweens::RotateZ(d->gameObject(), transform().eulerAngles().z, 0.3f);
  engine::WeakRef<Decorate> held = d;
  After(0.3f, this, [this, held] {
    Decorate* light = held.Get();
    engine::GameObject* where = _TopLightPos.Get();
    if (!light || !where) return;
    // The old light goes through Destroy and not Drop, as Drop may clear the roof light id in the
    // record.
    if (Decorate* old = _TopLight.Get(); old && old != light) old->_State(Decorate::State::Destroy);
    _TopLight = light;
    light->transform().SetParent(&where->transform(), true);
    light->_State(Decorate::State::Binding);
    // Unlike a wheel's, this id is written after the glide, so a light lost on the way leaves the
    // record as it was.
    if (MgrData* data = App::MgrData(); data && data->_Car) data->_Car->_TopLightID = light->_ID;
  });
}

}  // namespace game
