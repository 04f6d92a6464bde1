/*
 * Runs the workshop scene: it builds the car from the current record, takes the child through the
 * painting, wheel, paster and decoration sections, and saves the result. A section change slides
 * one long conveyor until the section's centre stands at a fixed place; meanwhile the arrows are
 * disarmed and most pieces cannot be touched, until OnCarryMoveEnd. Decorations come from one
 * queue of template numbers per kind, and the pieces drive these queues by reporting when they are
 * taken, bound or destroyed. Leaving stops the fingers first and saves afterwards.
 */
#include "game/workshop/ms_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/flow_scenes.h"
#include "game/core/hint_hand.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/color_bar.h"
#include "game/records/mgr_data.h"
#include "game/workshop/body_picture.h"
#include "game/workshop/car_model.h"
#include "game/workshop/delayed_step.h"
#include "game/workshop/paster.h"
#include "game/workshop/wheel.h"

namespace game {

namespace {

// A bound piece counts while it is on the car or sliding onto it, not while a finger
// holds it or it falls away.
bool OnTheCar(const Decorate& d) {
  return d.GetState() == Decorate::State::Binding || d.GetState() == Decorate::State::PreBinding;
}

CarData* CurrentCar() {
  MgrData* data = Mgr::Data();
  return data && data->car_ ? data->car_.get() : nullptr;
}

// A button fades with every sprite it is drawn with.
void FadeButton(engine::GameObject* button, float alpha) {
  if (!button) return;
  engine::TweenAlpha::Begin(button, 0.5f, alpha);
  for (auto* sprite : button->GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (sprite->gameObject() != button) engine::TweenAlpha::Begin(sprite->gameObject(), 0.5f, alpha);
}

// A faded button still has its collider, so that is switched separately.
void SetButtonCollider(engine::GameObject* button, bool on) {
  if (!button) return;
  if (auto* collider = button->GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
}

constexpr float kHintDelay = 3;
constexpr float kSwipeLength = 4;  // world units the hand slides the colour belt
// A belt wider than the screen glides this far towards its hidden end and back once, soon
// after the workshop opens, so that a child sees it slides.
constexpr float kNudgeDelay = 1;
// Shortened to the room there is when the hidden part of the belt is smaller than this.
constexpr float kNudgeLength = 1.2f;
constexpr float kNudgeSeconds = 0.35f;

// The first wheel waiting on the conveyor, or null.
Wheel* WaitingWheel(const std::vector<engine::WeakRef<engine::GameObject>>& poses) {
  for (const auto& pose : poses)
    if (engine::GameObject* slot = pose.Get())
      for (Wheel* wheel : slot->GetComponentsInChildren<Wheel>(false))
        if (wheel->GetState() == Wheel::State::Carry) return wheel;
  return nullptr;
}

void PlayOnce(const char* clip) {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay(clip, 1, 1);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MS_Builder::OnEnable() {
  // Enabling again must not build a second car.
  if (!carModel_) {
    const int id = ShownBody();
    if (CarData* car = CurrentCar(); car && id >= 0 && id != car->id_)
      engine::Log::Warning("No car body template " + std::to_string(car->id_) + ": body " + std::to_string(id) +
                      " stands in for it");
    if (id >= 0) {
      engine::GameObject* model = engine::Instantiate(*carModelsPrefabs_[static_cast<size_t>(id)]);
      carModel_ = model->GetComponentInChildren<CarModel>(true);
      areaPaint_ = model->GetComponentInChildren<AreaPaint>(true);
    } else {
      engine::Log::Warning("The workshop has no car body templates");
    }
  }
  // Without a level manager the flag stays false, so the next enabling tries again; once
  // subscribed, it prevents a second subscription, which would run the leaving and saving twice.
  if (!m_Subscribed)
    if (MgrLevel* level = Mgr::Level()) {
      engine::WeakRef<MS_Builder> self = this;
      m_BeforeLoadToken = level->Event_BeforeLoad.Subscribe([self](const std::string& name) {
        if (MS_Builder* builder = self.Get()) builder->OnBeforeLoad(name);
      });
      m_Subscribed = true;
    }
}

void MS_Builder::OnDisable() {}

void MS_Builder::Start() {
  if (MgrAudio* audio = Mgr::Audio())
    if (engine::AudioSource* music = audio->Play("kids_good_time_34loop", true, 1, 1)) {
      music->volume = 0.2f;
      music->music = true;
    }
  // The tool buttons and the painter set themselves up on this same first frame:
  // the first tool is picked once they all have.
  if (TimedCalls* tool = Mgr::Tool()) {
    engine::WeakRef<MS_Builder> self = this;
    tool->YieldMethod([self] {
      if (MS_Builder* builder = self.Get()) builder->SelectFirstBrush();
    });
  }
  CheckCarID();
  InitModeButton();
  // The queues have to be filled before InitDecorates draws from them; a kind whose queue is empty
  // gets no piece.
  InitDecorateLists();
  InitDecorates();
  // These are the conveyor's cogs that FixedUpdate turns, not the wheels of the car.
  m_Wheels.clear();
  if (engine::GameObject* cogs = wheel_.Get())
    for (const auto& child : cogs->children())
      if (child->IsAlive()) m_Wheels.push_back(child.get());
  AddHints();
  NudgeBelt();
}

void MS_Builder::NudgeBelt() {
  DragRangeObject* panel = paintDrag_.Get();
  if (!panel) return;
  // With the panel at 5 in a range of -5 to 5 there is room of 10 to the left and none to the
  // right, so it glides by -1.2. Two ping-pong loops of 0.35 s take it there and back to where it
  // began.
  const float x = panel->transform().position().x;
  const float towardsLeft = x - panel->m_XMoveRange.x, towardsRight = panel->m_XMoveRange.y - x;
  const float room = std::max(towardsLeft, towardsRight);
  if (room < 0.5f) return;  // the whole belt is on the screen
  const float by = std::min(kNudgeLength, room) * (towardsLeft >= towardsRight ? -1.0f : 1.0f);
  engine::Tweens::MoveAxisBy(panel->gameObject(), engine::Axis::X, by, kNudgeSeconds)
      .SetDelay(kNudgeDelay)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(2, engine::LoopType::PingPong);
}

void MS_Builder::AddHints() {
  engine::WeakRef<MS_Builder> self = this;
  // A new car on the wheel section: the hand drags a wheel from the conveyor to the car,
  // until the child has put one on.
  const MgrData* data = Mgr::Data();
  const bool newCar = data && data->car_ &&
                      std::find(data->carDatas_.begin(), data->carDatas_.end(), data->car_) == data->carDatas_.end();
  if (newCar)
    HintHand::Create("Wheel Hint", HintHand::Gesture::Drag, kHintDelay, [self](HintAim& aim) {
      MS_Builder* builder = self.Get();
      if (!builder || builder->m_BuilderMode != BuilderMode::Wheel || builder->m_CanWheelRot || builder->m_Leaving)
        return false;
      const CarModel* car = builder->carModel_.Get();
      const Wheel* place = car ? car->leftWheel_.Get() : nullptr;
      if (!place) return false;
      // The wheel first seen on the left is the yardstick: a different one in its place means the
      // child has put a wheel on. The right side is not looked at.
      if (!builder->m_FirstWheel) builder->m_FirstWheel = place->gameObject();
      if (builder->m_FirstWheel.Get() != place->gameObject()) return false;  // the child has put one on
      Wheel* wheel = WaitingWheel(builder->wheelPoses_);
      if (!wheel) return false;
      aim.target = wheel->gameObject();
      aim.box = HintHand::BoxOf(wheel->gameObject());
      aim.to = place->transform().position();
      aim.layer = wheel->gameObject()->layer();
      return true;
    });
  // The colour belt is wider than the screen: the hand slides it, until the child has.
  HintHand::Create("Belt Hint", HintHand::Gesture::Swipe, kHintDelay, [self](HintAim& aim) {
    MS_Builder* builder = self.Get();
    if (!builder || builder->m_BuilderMode != BuilderMode::Paint || builder->m_CanWheelRot || builder->m_Leaving)
      return false;
    const DragRangeObject* panel = builder->paintDrag_.Get();
    const ColorBar* bar = builder->colorBar_.Get();
    if (!panel || !bar) return false;
    const float x = panel->transform().position().x;
    constexpr float slack = 0.1f;
    // At the upper limit only a slide to the left is possible, so the hand sweeps by -4. When both
    // ways are open, left is taken.
    const bool left = x > panel->m_XMoveRange.x + slack, right = x < panel->m_XMoveRange.y - slack;
    if (!left && !right) return false;
    if (!builder->m_BeltStart) builder->m_BeltStart = x;
    if (std::fabs(*builder->m_BeltStart - x) > slack) return false;  // the child has slid it
    aim.target = bar->gameObject();
    aim.box = HintHand::BoxOf(bar->gameObject());
    aim.layer = bar->gameObject()->layer();
    aim.sweep = {left ? -kSwipeLength : kSwipeLength, 0, 0};
    return true;
  });
}

void MS_Builder::SelectFirstBrush() {
  if (!brushButtons_.empty())
    if (BrushButton* first = brushButtons_[0].Get()) first->SelectBrush();
}

void MS_Builder::FixedUpdate() {
  if (!m_CanWheelRot) return;
  // The factor 100 is the speed in degrees per second: a fixed step of 0.02 s turns a cog by 2
  // degrees.
  const float step = engine::GameTime().fixedDeltaTime * static_cast<float>(m_WheelRotDir) * 100;
  for (const auto& ref : m_Wheels)
    if (engine::GameObject* cog = ref.Get()) cog->transform().Rotate({0, 0, step});
}

// Gives -1 when there is no record or no template to show, which the callers take as no body;
// otherwise the result is a valid index into carModelsPrefabs_. With 5 templates, a record naming
// body 7 yields 0.
int MS_Builder::ShownBody() const {
  auto known = [this](int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < carModelsPrefabs_.size() && carModelsPrefabs_[static_cast<size_t>(id)];
  };
  CarData* car = CurrentCar();
  if (!car || known(car->id_)) return car ? car->id_ : -1;
  // A body this game does not know (one a later game added): the first body stands in, as
  // in the garage, and the record keeps its own number when it is saved again.
  return known(0) ? 0 : -1;
}

void MS_Builder::CheckCarID() {
  if (ShownBody() != 2 || decoratePoses_.size() < 4) return;
  // This body has no roof light: its slot goes and the other three spread out.
  if (engine::GameObject* slot = decoratePoses_[3].Get()) engine::Destroy(slot);
  engine::GameObject* first = decoratePoses_[0].Get();
  engine::GameObject* row = first ? first->parent() : nullptr;
  engine::UIGrid* grid = row ? row->GetComponent<engine::UIGrid>() : nullptr;
  if (!grid) return;
  grid->cellWidth = 4;
  // The delayed step is owned by the builder, so the grid could be gone by then and needs a weak
  // reference of its own.
  engine::WeakRef<engine::UIGrid> gridRef = grid;
  After(1, this, [gridRef] {
    if (engine::UIGrid* g = gridRef.Get()) g->SetEnabled(true);
  });
}

// ---------------------------------------------------------------- buttons

void MS_Builder::InitModeButton() {
  struct Entry {
    engine::GameObject* button;
    void (MS_Builder::*handler)();
  };
  const Entry entries[] = {{rightModeButton_.Get(), &MS_Builder::OnRightClick},
                           {leftModeButton_.Get(), &MS_Builder::OnLeftClick},
                           {nextLevel_.Get(), &MS_Builder::OnNextLevelClick}};
  engine::WeakRef<MS_Builder> self = this;
  for (const Entry& e : entries) {
    if (!e.button) continue;
    auto* button = e.button->GetComponent<engine::UIButton>();
    if (!button) button = e.button->AddComponent<engine::UIButton>();
    auto handler = e.handler;
    // This adds a handler to those already there, so the buttons must have been cleared since the
    // last pass, or a button would carry its handler twice.
    button->AddOnClick([self, handler] {
      if (MS_Builder* builder = self.Get()) (builder->*handler)();
    });
  }
}

void MS_Builder::ClearModeButtons() {
  for (engine::GameObject* go : {rightModeButton_.Get(), leftModeButton_.Get(), nextLevel_.Get()})
    if (go)
      if (auto* button = go->GetComponent<engine::UIButton>()) button->ClearOnClick();
}

// A click with no section to go to (the right arrow, faded out, over the last
// section) does nothing at all: no pulse, no sound, and the buttons stay armed.
void MS_Builder::OnRightClick() {
  BuilderMode next;
  switch (m_BuilderMode) {
    case BuilderMode::Paint: next = BuilderMode::Wheel; break;
    case BuilderMode::Wheel: next = BuilderMode::Paster; break;
    case BuilderMode::Paster: next = BuilderMode::Decorate; break;
    default: return;
  }
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(rightModeButton_.Get(), 0.2f, 1.2f);
  SetBuilderMode(next);
  PlayOnce("press_instudio");
  // Disarming last does not undo the arming in SetBuilderMode, because that happens later, at the
  // end of the move or in a deferred call.
  ClearModeButtons();
}

void MS_Builder::OnLeftClick() {
  BuilderMode next;
  switch (m_BuilderMode) {
    case BuilderMode::Wheel: next = BuilderMode::Paint; break;
    case BuilderMode::Paster: next = BuilderMode::Wheel; break;
    case BuilderMode::Decorate: next = BuilderMode::Paster; break;
    // Paint is the first section, so there is nothing to its left and the click ends before
    // anything changes.
    default: return;
  }
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(leftModeButton_.Get(), 0.2f, 1.2f);
  SetBuilderMode(next);
  PlayOnce("press_instudio");
  ClearModeButtons();
}

void MS_Builder::OnNextLevelClick() {
  engine::GameObject* button = nextLevel_.Get();
  if (button) {
    // The button may be scaling through the tween component or through the tool's own tween; both
    // are stopped before the shake starts.
    engine::UITweener::Remove<engine::TweenScale>(button);
    if (TimedCalls* tool = Mgr::Tool()) {
      tool->StopScaleTween(button);
      tool->TweenShake(button, 0);
    }
  }
  // Nothing arms the buttons again after this, because End returns before the conveyor code that
  // would do it.
  SetBuilderMode(BuilderMode::End);
  PlayOnce("press_instudio");
  ClearModeButtons();
}

// ---------------------------------------------------------------- modes

void MS_Builder::SetBuilderMode(BuilderMode mode) {
  if (mode == m_BuilderMode) return;
  engine::GameObject* next = nextLevel_.Get();
  // The button keeps its x. It slides first and changes size half a second later, when the slide
  // is over.
  auto moveNext = [next](float y, float scale) {
    if (!next) return;
    engine::TweenPosition::Begin(next, 0.5f, {next->transform().localPosition().x, y, 0});
    engine::TweenScale::Begin(next, 0.5f, engine::Vec3::One() * scale)->delay = 0.5f;
  };
  switch (mode) {
    case BuilderMode::Paint: {
      // Coming back to painting puts the belt at its recorded place and selects the brush kept in
      // currentBrush_ again, or the first button if there is none.
      if (DragRangeObject* panel = paintDrag_.Get()) panel->RePos();
      BrushButton* brush = currentBrush_.Get();
      if (!brush && !brushButtons_.empty()) brush = brushButtons_[0].Get();
      if (brush) brush->SelectBrush();
      FadeButton(leftModeButton_.Get(), 0);
      SetButtonCollider(leftModeButton_.Get(), false);
      break;
    }
    case BuilderMode::Wheel:
      // Done here once, as the sections further right are reached through this one.
      if (AreaPaint* paint = areaPaint_.Get()) paint->SetDrawMode(DrawMode::Stop);
      FadeButton(leftModeButton_.Get(), 1);
      SetButtonCollider(leftModeButton_.Get(), true);
      break;
    case BuilderMode::Paster:
      // Needed on the way back from Decorate, which faded the right arrow out.
      FadeButton(rightModeButton_.Get(), 1);
      moveNext(6.6f, 0.6f);
      break;
    case BuilderMode::Decorate:
      FadeButton(rightModeButton_.Get(), 0);
      moveNext(0, 1);
      break;
    case BuilderMode::End: {
      CarModel* car = carModel_.Get();
      if (car) car->EndAction();
      if (MgrData* data = Mgr::Data(); data && car) {
        float z = car->transform().eulerAngles().z;
        // Angles above 180 become negative, so a car tilted to 350 is stored as -10.
        if (z > 180) z -= 360;
        data->incline_ = z;
      }
      if (MgrLevel* level = Mgr::Level()) level->Load(kAdventureChoiceScene, 0.5f, LoadType::LoadingCacheStreamFadeAsync);
      // The return below skips the common end of this method, so the mode is set here.
      m_BuilderMode = mode;
      return;
    }
  }
  const int index = static_cast<int>(mode);
  engine::GameObject* carry = carry_.Get();
  engine::GameObject* center = index < static_cast<int>(modeCenters_.size()) ? modeCenters_[index].Get() : nullptr;
  // The conveyor moves by whatever brings the section's centre to (0, -5.8). With the conveyor at
  // x = 0 and the centre at x = 20 the target is x = -20, and the centre ends up at 0.
  if (carry && center)
    CarryMove(carry->transform().position() - center->transform().position() + engine::Vec3{0, -5.8f, 0});
  else if (TimedCalls* tool = Mgr::Tool()) {
    // No move will end to arm the arrows again: arm them once this click is over.
    engine::WeakRef<MS_Builder> self = this;
    tool->YieldMethod([self] {
      if (MS_Builder* builder = self.Get()) builder->InitModeButton();
    });
  }
  m_BuilderMode = mode;
}

void MS_Builder::CarryMove(engine::Vec3 target) {
  engine::GameObject* carry = carry_.Get();
  if (!carry) return;
  const float x = carry->transform().position().x;
  m_CanWheelRot = true;
  // A move to the right turns the cogs by a negative angle, a move to the left by a positive one.
  m_WheelRotDir = x < target.x ? -1 : 1;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("conveyor_short", false, 1, 1);
  // Pieces cannot be grabbed while the conveyor moves.
  m_CarryColliders.clear();
  const int keep = engine::CurrentEngine().NameToLayer("Tether");
  for (engine::Collider2D* collider : carry->GetComponentsInChildren<engine::Collider2D>(true)) {
    // Listed before the layer test, so the list holds the colliders that stay on as well as those
    // switched off. The ones on the Tether layer keep working during the move.
    m_CarryColliders.push_back(collider);
    if (collider->gameObject()->layer() != keep) collider->SetEnabled(false);
  }
  engine::WeakRef<MS_Builder> self = this;
  engine::Tweens::Move(carry, target, 30).SetSpeedBased().SetEase(engine::Ease::Linear).OnComplete([self] {
    if (MS_Builder* builder = self.Get()) builder->OnCarryMoveEnd();
  });
  const float delta = target.x - x;
  struct Layer {
    engine::GameObject* go;
    float share, speed;
  };
  // In each row share times speed is 30, the conveyor's own speed, so the layers finish together
  // with a level move. For a move of 20 the wall travels 20 / 20 = 1 at 1.5 and the cogs 20 / 4 =
  // 5 at 7.5, both in about 0.67 s. Changing one number without its partner breaks this.
  const Layer layers[] = {{wall_.Get(), 20, 1.5f}, {bg1_.Get(), 10, 3}, {bg2_.Get(), 5, 6}, {wheel_.Get(), 4, 7.5f}};
  for (const Layer& l : layers)
    if (l.go)
      engine::Tweens::MoveAxisBy(l.go, engine::Axis::X, delta / l.share, l.speed)
          .SetSpeedBased()
          .SetEase(engine::Ease::Linear);
}

void MS_Builder::OnCarryMoveEnd() {
  // The end of the move hands the scene back to the child: the cogs stop, pieces can be grabbed
  // and the arrows get their handlers again.
  m_CanWheelRot = false;
  for (const auto& ref : m_CarryColliders)
    if (engine::Collider2D* collider = ref.Get()) collider->SetEnabled(true);
  InitModeButton();
}

// ---------------------------------------------------------------- decorations

std::vector<int>* MS_Builder::Queue(Decorate::Type type) {
  // A new kind needs a case here and in Prefabs, because BindingDecorate and DestroyDecorate use
  // the returned pointer without testing it.
  switch (type) {
    case Decorate::Type::Rocket: return &m_RocketsList;
    case Decorate::Type::Smoke: return &m_SmokesList;
    case Decorate::Type::prop: return &m_PropsList;
    case Decorate::Type::Toplight: return &m_TopLightList;
  }
  return nullptr;
}

const std::vector<std::shared_ptr<engine::Prefab>>* MS_Builder::Prefabs(Decorate::Type type) const {
  switch (type) {
    case Decorate::Type::Rocket: return &rocketsPrefabs_;
    case Decorate::Type::Smoke: return &smokesPrefabs_;
    case Decorate::Type::prop: return &propsPrefabs_;
    case Decorate::Type::Toplight: return &topLightsPrefabs_;
  }
  return nullptr;
}

void MS_Builder::InitDecorateLists() {
  m_RocketsList.clear();
  m_SmokesList.clear();
  m_PropsList.clear();
  m_TopLightList.clear();
  CarData* car = CurrentCar();
  const int body = ShownBody();
  if (!car || body < 0) return;
  // Numbers already on the car are not offered. With 4 templates and number 1 on the car the queue
  // is 0, 2, 3. A number recorded twice, or one without a template, is not found and changes
  // nothing.
  auto fill = [](std::vector<int>& queue, size_t count, const std::vector<DecorateData>& onCar) {
    for (size_t i = 0; i < count; ++i) queue.push_back(static_cast<int>(i));
    for (const DecorateData& d : onCar) {
      auto it = std::find(queue.begin(), queue.end(), d.id_);
      if (it != queue.end()) queue.erase(it);
    }
  };
  fill(m_RocketsList, rocketsPrefabs_.size(), car->rockets_);
  fill(m_SmokesList, smokesPrefabs_.size(), car->smokes_);
  fill(m_PropsList, propsPrefabs_.size(), car->props_);
  if (body == 2) return;  // no roof light on this body
  // A topLightID_ of -1 stands for no light and matches no index, so the queue then holds every
  // light.
  for (size_t i = 0; i < topLightsPrefabs_.size(); ++i)
    if (static_cast<int>(i) != car->topLightID_) m_TopLightList.push_back(static_cast<int>(i));
}

void MS_Builder::InitDecorates() {
  if (ShownBody() < 0) return;
  // The -1 matches no template number, so the front of each queue is offered as it is.
  for (Decorate::Type t : {Decorate::Type::Rocket, Decorate::Type::Smoke, Decorate::Type::prop, Decorate::Type::Toplight})
    CreateNextDecorate(t, -1);
}

void MS_Builder::CreateNextDecorate(Decorate* d) {
  if (d) CreateNextDecorate(d->type_, d->id_);
}

// The queue rotates: an offered number goes to the back, so the other templates come round before
// it returns. From 0, 1, 2 the slot gets 0 and the queue becomes 1, 2, 0. The number in currentID
// is not offered next: with 0, 3 queued and 0 just taken, the queue turns to 3, 0 and 3 comes.
void MS_Builder::CreateNextDecorate(Decorate::Type type, int currentID) {
  const size_t index = static_cast<size_t>(type);
  if (index < m_SlotTaken.size()) m_SlotTaken[index] = false;  // its piece was taken, or it stood empty
  std::vector<int>* q = Queue(type);
  if (!q || q->empty()) return;
  int id = q->front();
  if (id == currentID) {
    if (q->size() == 1) return;  // the only one left is in the child's hand
    q->erase(q->begin());
    q->push_back(id);
    id = q->front();
  }
  engine::GameObject* slot = index < decoratePoses_.size() ? decoratePoses_[index].Get() : nullptr;
  if (!slot) return;
  // Marked before the delay, so that a piece destroyed in the next half second does not fill the
  // same slot again.
  m_SlotTaken[index] = true;
  // The slot goes down first, gets its new piece at the lowest point and then rises with it.
  engine::TweenPosition::Begin(slot, 0.5f, {slot->transform().localPosition().x, -5, 0});
  engine::WeakRef<engine::GameObject> slotRef = slot;
  After(0.5f, this, [this, slotRef, type, id] {
    engine::GameObject* where = slotRef.Get();
    const auto* prefabs = Prefabs(type);
    if (!where || !prefabs) return;
    if (id >= 0 && id < static_cast<int>(prefabs->size()) && (*prefabs)[id]) {
      engine::GameObject* copy = engine::Instantiate(*(*prefabs)[id], where);
      copy->transform().SetLocalPosition({0, 0, 0});
    } else {
      // An empty template entry leaves the slot free, so DestroyDecorate may fill it later.
      m_SlotTaken[static_cast<size_t>(type)] = false;
    }
    std::vector<int>* queue = Queue(type);
    // Looked up again, as the number can leave the queue during the half second, for example by
    // being bound.
    auto it = std::find(queue->begin(), queue->end(), id);
    if (it != queue->end()) {
      queue->erase(it);
      queue->push_back(id);
    }
    engine::TweenPosition::Begin(where, 0.5f, {where->transform().localPosition().x, 0, 0});
  });
}

void MS_Builder::BindingDecorate(Decorate* d) {
  if (!d) return;
  if (CarModel* car = carModel_.Get()) car->BindingAction();
  // A bound number leaves its queue and returns through DestroyDecorate, so it is not drawn again
  // while the piece is on the car. Roof lights stay out of m_BindingDecorates; the car model holds
  // its light itself.
  std::vector<int>* q = Queue(d->type_);
  if (auto it = std::find(q->begin(), q->end(), d->id_); it != q->end()) q->erase(it);
  if (d->type_ != Decorate::Type::Toplight) AddBindingDecorate(d);
}

int MS_Builder::DecorateCompare(const Decorate* a, const Decorate* b) {
  auto height = [](const Decorate* d) {
    const engine::GameObject* at = d->recPos_.Get();
    return at ? at->transform().position().y : d->transform().position().y;
  };
  return height(a) > height(b) ? -1 : 1;
}

void MS_Builder::AddBindingDecorate(Decorate* d) {
  // Dead entries go first, because the sort and the numbering below use the pieces without a test.
  std::erase_if(m_BindingDecorates, [](const engine::WeakRef<Decorate>& r) { return !r; });
  if (std::find(m_BindingDecorates.begin(), m_BindingDecorates.end(), d) == m_BindingDecorates.end())
    m_BindingDecorates.push_back(d);
  std::stable_sort(m_BindingDecorates.begin(), m_BindingDecorates.end(),
                   [](const engine::WeakRef<Decorate>& a, const engine::WeakRef<Decorate>& b) {
                     // DecorateCompare gives 1 both ways round for equal heights, so neither piece
                     // then comes before the other and the stable sort keeps their earlier order.
                     return DecorateCompare(a.Get(), b.Get()) < 0 && DecorateCompare(b.Get(), a.Get()) > 0;
                   });
  // Higher pieces come first and get the lower numbers, so a piece further down the car is drawn
  // in front. Three pieces at heights 3, 2 and 1 get the minimum plus 0, 1 and 2.
  for (size_t i = 0; i < m_BindingDecorates.size(); ++i) {
    Decorate* piece = m_BindingDecorates[i].Get();
    const int order = m_MinSpriteOrder + static_cast<int>(i);
    if (auto* sprite = piece->gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
    if (piece->type_ == Decorate::Type::Rocket)
      for (const auto& child : piece->gameObject()->children())
        if (child->IsAlive() && child->GetComponentInChildren<engine::Animator>(true))
          if (auto* flame = child->GetComponentInChildren<engine::SpriteRenderer>(true)) {
            // One less than its rocket, so the flame shows behind it.
            flame->sortingOrder = order - 1;
            break;
          }
  }
}

void MS_Builder::DestroyDecorate(Decorate* d) {
  if (!d) return;
  std::vector<int>* q = Queue(d->type_);
  // A piece that was taken from the conveyor but never bound has kept its number in the queue, and
  // it must not be listed twice.
  if (std::find(q->begin(), q->end(), d->id_) == q->end()) q->push_back(d->id_);
  if (d->type_ == Decorate::Type::Toplight) return;
  if (!m_SlotTaken[static_cast<size_t>(d->type_)]) {
    // The slot stands empty: it offers this kind again, not one a finger may still hold.
    std::erase(*q, d->id_);
    q->insert(q->begin(), d->id_);
    CreateNextDecorate(d->type_, -1);
  }
  // The piece still exists at this moment, so it is removed by comparison; the test for dead
  // references would miss it.
  std::erase_if(m_BindingDecorates, [d](const engine::WeakRef<Decorate>& r) { return !r || r.Get() == d; });
}

// ---------------------------------------------------------------- saving

void MS_Builder::SaveDecoratesData() {
  CarData* car = CurrentCar();
  if (!car) return;
  // The lists are rebuilt from what is on the car now, so a piece taken off leaves the record
  // simply by not being added.
  car->rockets_.clear();
  car->smokes_.clear();
  car->props_.clear();
  std::vector<Decorate*> pieces;
  for (const auto& ref : m_BindingDecorates)
    if (Decorate* d = ref.Get(); d && OnTheCar(*d)) pieces.push_back(d);
  // Offered pieces wait in their slots, so one waiting on the car was rebuilt from the record.
  if (CarModel* model = carModel_.Get())
    for (Decorate* d : model->gameObject()->GetComponentsInChildren<Decorate>())
      if (d->GetState() == Decorate::State::Carry && d->type_ != Decorate::Type::Toplight) pieces.push_back(d);
  for (Decorate* d : pieces) {
    DecorateData data;
    data.id_ = d->id_;
    data.pos_ = d->transform().localPosition();
    data.rot_ = d->transform().localRotation();
    if (auto* sprite = d->gameObject()->GetComponent<engine::SpriteRenderer>()) data.ord_ = sprite->sortingOrder;
    switch (d->type_) {
      case Decorate::Type::Rocket: car->rockets_.push_back(data); break;
      case Decorate::Type::Smoke: car->smokes_.push_back(data); break;
      case Decorate::Type::prop: car->props_.push_back(data); break;
      // The light's number lives in topLightID_, which is not written here.
      case Decorate::Type::Toplight: break;
    }
  }
}

void MS_Builder::SaveCar() {
  MgrData* data = Mgr::Data();
  AreaPaint* paint = areaPaint_.Get();
  if (!data || !data->car_) return;
  SaveDecoratesData();
  // Flushed before the texture is fetched, so that paint still pending gets into the saved
  // picture.
  if (paint) paint->FlushPaint();
  std::shared_ptr<engine::Texture> body = paint ? paint->GetPaintTexture() : nullptr;
  if (!body) {
    // By now the decorations are already in the record, but the data manager is not asked to save
    // and m_Saves does not rise.
    engine::Log::Warning("The car has no painted body to save");
    return;
  }
  data->SaveCar(TextureToImage(*body));
  ++m_Saves;
}

AreaPaint* MS_Builder::ToolPainter() const { return areaPaint_.Get(); }

ColorBar* MS_Builder::ToolColorBar() const { return colorBar_.Get(); }

void MS_Builder::ToolSelected(BrushButton* button) { currentBrush_ = button; }

std::vector<BrushButton*> MS_Builder::ToolButtons() const {
  std::vector<BrushButton*> buttons;
  for (const auto& ref : brushButtons_)
    if (BrushButton* button = ref.Get()) buttons.push_back(button);
  return buttons;
}

void MS_Builder::Leave() {
  // Set before anything else, since drag objects refuse events once the workshop is being left; no
  // finger can then move a piece between here and the save.
  m_Leaving = true;
  ClearModeButtons();
  if (AreaPaint* paint = areaPaint_.Get()) {
    // A sticker let go on the car is shown printed, so it is printed before the save.
    for (engine::GameObject* root : engine::CurrentEngine().activeScene().GetRootGameObjects())
      for (Paster* sticker : root->GetComponentsInChildren<Paster>(true)) sticker->FinishPrint();
    paint->SetDrawMode(DrawMode::Stop);
  }
}

void MS_Builder::OnBeforeLoad(const std::string& /*levelName*/) {
  // Leave has to come first, because it prints the stickers that SaveCar must find in the paint.
  Leave();
  SaveCar();
  if (m_Subscribed)
    if (MgrLevel* level = Mgr::Level()) level->Event_BeforeLoad.Unsubscribe(m_BeforeLoadToken);
  // Cleared so that a later enabling subscribes again.
  m_Subscribed = false;
}

// A phone may close a backgrounded app without warning: save as leaving would.
void MS_Builder::OnApplicationPause(bool paused) {
  // The workshop may go on after a pause, so this saves without Leave, which would freeze the
  // pieces.
  if (paused) SaveCar();
}

void MS_Builder::OnApplicationQuit() { SaveCar(); }

void RegisterMS_Builder(engine::Registry& r) {
  using B = MS_Builder;
  // The strings are separate from the member names, as "_CarModel" for carModel_ shows, so
  // renaming a member does not change its registered name.
  r.Register<B, MgrScene>("MS_Builder")
      .Field("_ModeCenters", &B::modeCenters_)
      .Field("_LeftModeButton", &B::leftModeButton_)
      .Field("_RightModeButton", &B::rightModeButton_)
      .Field("_Carry", &B::carry_)
      .Field("_Wall", &B::wall_)
      .Field("_BG1", &B::bg1_)
      .Field("_BG2", &B::bg2_)
      .Field("_Wheel", &B::wheel_)
      .Field("_NextLevel", &B::nextLevel_)
      .Field("_PaintDrag", &B::paintDrag_)
      .Field("_CurrentBrush", &B::currentBrush_)
      .Field("_ColorBar", &B::colorBar_)
      .Field("_BrushButtons", &B::brushButtons_)
      .Field("_WheelPoses", &B::wheelPoses_)
      .Field("_WheelPrefabs", &B::wheelPrefabs_)
      .Field("_DecoratePoses", &B::decoratePoses_)
      .Field("_CarModelsPrefabs", &B::carModelsPrefabs_)
      .Field("_RocketsPrefabs", &B::rocketsPrefabs_)
      .Field("_SmokesPrefabs", &B::smokesPrefabs_)
      .Field("_PropsPrefabs", &B::propsPrefabs_)
      .Field("_TopLightsPrefabs", &B::topLightsPrefabs_)
      .EnumState("m_BuilderMode", [](const B& b) { return b.m_BuilderMode; }, kBuilderModeNames)
      .State("_CarModel", &B::carModel_)
      .State("_AreaPaint", &B::areaPaint_)
      .State("m_RocketsList", &B::m_RocketsList)
      .State("m_SmokesList", &B::m_SmokesList)
      .State("m_PropsList", &B::m_PropsList)
      .State("m_TopLightList", &B::m_TopLightList)
      .State("m_BindingDecorates", &B::m_BindingDecorates)
      .State("m_CanWheelRot", &B::m_CanWheelRot)
      .State("m_WheelRotDir", &B::m_WheelRotDir)
      .State("m_MinSpriteOrder", &B::m_MinSpriteOrder)
      .State("m_Saves", &B::m_Saves);
}

}  // namespace game
