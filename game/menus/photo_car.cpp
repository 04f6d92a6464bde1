/*
 * Builds a saved car from its record and runs it as a garage cell that can be opened or deleted.
 * MS_NewCar calls Init on a new cell, which puts on the parts; a body picture decoded in the
 * background is collected by Update. Start lets the physics act for a moment and then freezes the
 * car. SetState swaps the tap handlers of mask and badge, driven by the MSG_ButtonMode broadcast
 * and by the badge's first tap, which arms it; the second tap deletes. OpenCar passes the record
 * on through MgrData and loads the workshop.
 */
#include "game/menus/photo_car.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/flow_scenes.h"
#include "game/core/hint_hand.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/menus/grid.h"
#include "game/menus/ms_new_car.h"

namespace game {

namespace {

constexpr float kSettleSeconds = 1.0f;
constexpr float kMaskFadeSeconds = 0.1f;
constexpr float kDeleteHintDelay = 2;
constexpr float kShakeDegrees = 12;
constexpr float kShakeSeconds = 0.12f;
const engine::Color kArmedTint{1.0f, 0.35f, 0.31f, 1};  // tomato

void PlayConfirm() {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("delete_confirm", 1, 1);
}

engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

// Once the garage is leaving for the workshop with a car, that car must stay: deleting it
// now would bring it back when the workshop saves it.
bool LeavingTheGarage() {
  MgrLevel* level = Mgr::Level();
  return level && level->m_Loading;
}

engine::Renderer* RendererOf(engine::GameObject* o) {
  return o ? o->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}

// The template at `index`, or the first one (with a warning) when the index is outside the list.
const engine::Prefab* PickTemplate(const std::vector<std::shared_ptr<engine::Prefab>>& list, int32_t index,
                                   const char* what) {
  // The fallback to entry 0 is for an index outside the list: with three templates, 5 shows entry
  // 0, but 1 with an empty slot gives null and the piece is left out. The list keeps ownership of
  // the template returned.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    if (list.empty() || !list[0]) {
      engine::Log::Warning(std::string("PhotoCar: no ") + what + " template to show; the piece is left out.");
      return nullptr;
    }
    engine::Log::Warning(std::string("PhotoCar: ") + what + " " + std::to_string(index) +
                    " is not in the template list; showing the first one.");
    return list[0].get();
  }
  if (!list[static_cast<size_t>(index)]) {
    engine::Log::Warning(std::string("PhotoCar: the ") + what + " template " + std::to_string(index) + " is not set.");
    return nullptr;
  }
  return list[static_cast<size_t>(index)].get();
}

void PlaceLocal(engine::GameObject* o, engine::Vec3 position, engine::Quat rotation) {
  // Overwrites the transform the template brought along, its scale included.
  engine::Transform& t = o->transform();
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale({1, 1, 1});
}

void SetOrder(engine::GameObject* o, int order) {
  if (!o) return;
  if (engine::SpriteRenderer* r = o->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
}

}  // namespace

void PhotoCar::Awake() {
  // Hears the broadcast of MS_NewCar::SetCanDelete; a payload other than bool is ignored.
  OnMessage("MSG_ButtonMode", [this](const engine::MessageArg& arg) {
    if (const bool* on = std::get_if<bool>(&arg)) MSG_ButtonMode(*on);
  });
}

void PhotoCar::Start() {
  SetState(State::Open);
  // Null under another kind of scene controller; DeleteCar then looks for the grid among its
  // parents.
  m_MgrScene = dynamic_cast<MS_NewCar*>(Mgr::Scene());
  // The marker's local position is used as the body's, so it has to be a direct child of this
  // object.
  if (engine::Rigidbody2D* body = gameObject()->GetComponent<engine::Rigidbody2D>())
    if (engine::GameObject* centre = gCenter_.Get()) body->SetCenterOfMass(centre->transform().localPosition().xy());
  engine::WeakRef<PhotoCar> self = this;
  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(kSettleSeconds, [self] {
      if (PhotoCar* car = self.Get()) car->Freeze();
    });
}

// Stops the physics once the joints have had kSettleSeconds to act, so the car keeps its pose.
// Colliders on this object and below it go off as well, so something there that catches touches
// through a 2D collider stops doing so.
void PhotoCar::Freeze() {
  for (engine::Rigidbody2D* body : gameObject()->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetSimulated(false);
  }
  for (engine::Collider2D* collider : gameObject()->GetComponentsInChildren<engine::Collider2D>(true))
    collider->SetEnabled(false);
}

void PhotoCar::Init(const CarRef& record) {
  if (!record) {
    engine::Log::Warning("PhotoCar: Init without a car record.");
    return;
  }
  // Set before RequestBody, which reads m_CarData without a test.
  m_CarData = record;
  RequestBody();

  // A negative ID leaves the light that is there in place. Wheels have no such rule: -1 goes
  // through PickTemplate and gives the first wheel.
  if (record->topLightID_ >= 0) {
    if (engine::GameObject* old = topLight_.Get()) engine::Destroy(old);
    if (const engine::Prefab* prefab = PickTemplate(topLightPrefabs_, record->topLightID_, "roof light")) {
      engine::GameObject* parent = topLightPos_ ? topLightPos_.Get() : gameObject();
      if (engine::GameObject* light = engine::Instantiate(*prefab, parent)) {
        PlaceLocal(light, {}, engine::Quat{});
        topLight_ = light;
      }
    }
  }

  NewWheel(leftWheel_, record->leftWheelID_, leftWheelJoint_, leftWheelSpring_);
  NewWheel(rightWheel_, record->rightWheelID_, rightWheelJoint_, rightWheelSpring_);

  // Ties a list of the record to its templates. The references point into the record and this
  // object, so the table is for use inside Init.
  struct Kind {
    const std::vector<DecorateData>& entries;
    const std::vector<std::shared_ptr<engine::Prefab>>& templates;
    const char* what;
    bool rocket;
  };
  const Kind kinds[] = {{record->rockets_, rocketPrefabs_, "rocket", true},
                        {record->smokes_, smokePrefabs_, "smoke pipe", false},
                        {record->props_, propPrefabs_, "prop", false}};
  for (const Kind& kind : kinds)
    for (const DecorateData& d : kind.entries) {
      const engine::Prefab* prefab = PickTemplate(kind.templates, d.id_, kind.what);
      if (!prefab) continue;
      engine::GameObject* piece = engine::Instantiate(*prefab, gameObject());
      if (!piece) continue;
      PlaceLocal(piece, d.pos_, d.rot_);
      // With d.ord_ 5 the piece is drawn at 5 and a rocket's first child at 4; SetOrder does not
      // reach children by itself.
      SetOrder(piece, d.ord_);
      // The flame goes behind its rocket.
      if (kind.rocket && !piece->children().empty()) SetOrder(piece->children().front().get(), d.ord_ - 1);
    }
}

// Two ways to the body: with a file, decoding goes on in the background and Update collects the
// result; with no store or an empty path, the picture is loaded and shown before this returns.
void PhotoCar::RequestBody() {
  m_BodyPicture = nullptr;
  MgrData* data = Mgr::Data();
  const std::filesystem::path file = data ? data->BodyFile(*m_CarData) : std::filesystem::path{};
  if (file.empty()) {
    ShowBodyFromStore();
    return;
  }
  m_BodyPicture = engine::DecodeFileInBackground(file, MgrData::kMaxBodyFileBytes);
}

// Shows the body without waiting for a background decode. Dropping m_BodyPicture first keeps
// Update from showing the picture a second time.
void PhotoCar::ShowBodyNow() {
  if (!m_CarData) return;
  m_BodyPicture = nullptr;
  ShowBodyFromStore();
}

void PhotoCar::Update() {
  // The acquire load pairs with the decoder's store to done: width, height and pixels may be read
  // once it is true, not before.
  if (!m_BodyPicture || !m_BodyPicture->done.load(std::memory_order_acquire)) return;
  // The move empties m_BodyPicture, so a result is handled once and later frames return at the
  // first test.
  std::shared_ptr<engine::DecodedPicture> picture = std::move(m_BodyPicture);
  if (picture->pixels.empty()) ShowBodyFromStore();  // missing or damaged: the store says which
  else ShowBody(picture->width, picture->height, std::move(picture->pixels));
}

// On failure it returns before the renderer is touched, so the sprite already there stays.
void PhotoCar::ShowBodyFromStore() {
  MgrData* data = Mgr::Data();
  std::optional<engine::Image> picture = data ? data->LoadBody(*m_CarData) : std::nullopt;
  if (!picture || picture->width <= 0 || picture->height <= 0) {
    engine::Log::Warning("PhotoCar: the body picture \"" + m_CarData->bodyName_ +
                    "\" is missing; the cell shows the blank body.");
    return;
  }
  // ShowBody wants the bottom row first, which the background decode has to deliver as well; a
  // picture from LoadBody is reordered here.
  std::vector<engine::Color32> rows = engine::Texture::RowsFromBottom(*picture);
  if (rows.empty()) return;
  ShowBody(picture->width, picture->height, std::move(rows));
}

void PhotoCar::ShowBody(int width, int height, std::vector<engine::Color32> rowsFromBottom) {
  engine::SpriteRenderer* renderer = body_ ? body_->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) {
    engine::Log::Warning("PhotoCar: _Body has no sprite renderer to show the body picture.");
    return;
  }
  // The 1 by 1 size is a placeholder: AdoptPixels takes the moved buffer with its real size. When
  // it refuses, the old sprite is still on the renderer.
  auto texture = std::make_shared<engine::Texture>(1, 1, false);
  if (!texture->AdoptPixels(width, height, std::move(rowsFromBottom))) {
    engine::Log::Warning("PhotoCar: the body picture \"" + m_CarData->bodyName_ + "\" is too large to show.");
    return;
  }
  texture->name = m_CarData->bodyName_;
  // Only the GPU keeps the picture once it is drawn; the file gives it again if asked.
  if (MgrData* data = Mgr::Data())
    if (std::filesystem::path file = data->BodyFile(*m_CarData); !file.empty())
      texture->SetPixelSource([file] { return engine::ReadPictureFile(file, MgrData::kMaxBodyFileBytes); });
  renderer->sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)},
                                            {0.5f, 0.5f}, engine::Sprite::kPixelsPerUnit);
}

// Swaps the wheel in slot for the one with the given ID and connects it to the car's joints.
// Returns null when no wheel could be made; a wheel without a rigid body is returned but stays
// unjoined.
engine::GameObject* PhotoCar::NewWheel(engine::WeakRef<engine::GameObject>& slot, int32_t id,
                                       const engine::WeakRef<engine::WheelJoint2D>& joint,
                                       const engine::WeakRef<engine::HingeJoint2D>& spring) {
  if (engine::GameObject* old = slot.Get()) engine::Destroy(old);
  // Emptied before the early returns, so slot does not go on naming the destroyed wheel.
  slot = nullptr;
  const engine::Prefab* prefab = PickTemplate(wheelPrefabs_, id, "wheel");
  if (!prefab) return nullptr;
  engine::GameObject* wheel = engine::Instantiate(*prefab, gameObject());
  if (!wheel) return nullptr;
  slot = wheel;
  // The template's rotation is kept here, unlike for the roof light. The wheel starts at the car's
  // origin and is left to the joints connected below.
  PlaceLocal(wheel, {}, wheel->transform().localRotation());
  engine::Rigidbody2D* body = wheel->GetComponent<engine::Rigidbody2D>();
  if (!body) {
    engine::Log::Warning("PhotoCar: the wheel template has no rigid body to join to the car.");
    return wheel;
  }
  if (engine::WheelJoint2D* j = joint.Get()) j->SetConnectedBody(body);
  if (engine::HingeJoint2D* s = spring.Get()) s->SetConnectedBody(body);
  body->SetFreezeRotation(true);
  return wheel;
}

// Armed, the badge turns red and shakes until it is tapped again or delete mode ends.
void PhotoCar::ShowArmed(bool armed) {
  engine::GameObject* badge = delete_.Get();
  if (!badge) return;
  // The shake loops without end, so it has to be killed before another starts or the badge comes
  // to rest. The angle is reset because the kill may catch it in mid-swing.
  engine::Tweens::Kill(badge);
  badge->transform().SetLocalEulerAngles({0, 0, 0});
  if (auto* picture = badge->GetComponentInChildren<engine::SpriteRenderer>(true))
    picture->color = armed ? kArmedTint : engine::Color::White();
  if (!armed) return;
  engine::WeakRef<engine::GameObject> shaken = badge;
  // v runs from -1 to 1 in 0.12 s and then back, so the badge swings between -12 and 12 degrees
  // and a full cycle takes 0.24 s; v = 0.5 is 6 degrees.
  engine::Tweens::Value(badge, -1, 1, kShakeSeconds, [shaken](float v) {
    if (engine::GameObject* b = shaken.Get()) b->transform().SetLocalEulerAngles({0, 0, v * kShakeDegrees});
  }).SetLoops(-1, engine::LoopType::PingPong);
  // A hint already held serves later armings too: its callback checks the state afresh and returns
  // false unless this car is armed.
  if (m_DeleteHint) return;
  // The hand taps the armed badge: the second tap deletes.
  engine::WeakRef<PhotoCar> self = this;
  m_DeleteHint = HintHand::Create("Delete Hint", HintHand::Gesture::Tap, kDeleteHintDelay, [self](HintAim& aim) {
    PhotoCar* car = self.Get();
    engine::GameObject* armedBadge = car ? car->delete_.Get() : nullptr;
    if (!armedBadge || car->m_State != State::CanDelete || !armedBadge->activeInHierarchy()) return false;
    aim.target = armedBadge;
    aim.box = HintHand::BoxOf(armedBadge);
    aim.layer = armedBadge->layer();
    return true;
  });
}

// Either value also disarms a badge, since from CanDelete both lead to another state.
void PhotoCar::MSG_ButtonMode(bool canDelete) { SetState(canDelete ? State::SureDelete : State::Open); }

void PhotoCar::SetState(State state) {
  // This also keeps a repeated Open from adding a second handler to the mask, which would run
  // OpenCar twice on one tap.
  if (state == m_State) return;
  m_State = state;
  engine::GameObject* mask = mask_.Get();
  engine::GameObject* badge = delete_.Get();
  engine::WeakRef<PhotoCar> self = this;
  switch (state) {
    case State::Default: break;
    case State::Open:
      if (mask) {
        engine::TweenAlpha::Begin(mask, kMaskFadeSeconds, 0);
        // Adds rather than replaces, so it counts on SureDelete having cleared the mask before
        // Open is entered again.
        ButtonOf(mask)->AddOnClick([self] {
          if (PhotoCar* car = self.Get()) car->OpenCar();
        });
      }
      ShowArmed(false);
      if (badge) badge->SetActive(false);
      break;
    case State::SureDelete:
      if (mask) {
        engine::TweenAlpha::Begin(mask, kMaskFadeSeconds, 1);
        ButtonOf(mask)->ClearOnClick();
      }
      if (badge) {
        // SetOnClick replaces the handler, so one badge serves both taps: ArmDelete here,
        // DeleteCar once CanDelete is entered.
        ButtonOf(badge)->SetOnClick([self] {
          if (PhotoCar* car = self.Get()) car->ArmDelete();
        });
        if (engine::Renderer* r = RendererOf(badge)) r->SetEnabled(true);
        badge->SetActive(true);
      }
      ShowArmed(false);
      break;
    case State::CanDelete:
      if (badge) {
        ShowArmed(true);
        ButtonOf(badge)->SetOnClick([self] {
          if (PhotoCar* car = self.Get()) car->DeleteCar();
        });
      }
      break;
  }
}

void PhotoCar::OpenCar() {
  PlayConfirm();
  if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(gameObject(), 0.2f, 1.2f);
  // Set before the load begins, so the next scene can find the chosen car.
  if (MgrData* data = Mgr::Data()) data->car_ = m_CarData;
  if (MgrLevel* level = Mgr::Level()) level->Load(kWorkshopScene, 0.3f, LoadType::LoadingCacheStreamFadeInAsync);
  // A second tap does nothing.
  if (engine::GameObject* mask = mask_.Get()) ButtonOf(mask)->ClearOnClick();
}

void PhotoCar::ArmDelete() {
  // Tested here and again in DeleteCar, because a load may start between the two taps.
  if (LeavingTheGarage()) return;
  PlayConfirm();
  SetState(State::CanDelete);
}

void PhotoCar::DeleteCar() {
  if (LeavingTheGarage()) return;
  PlayConfirm();
  // Copied first: RemoveItem may take this component down with its cell, and the record is still
  // needed afterwards.
  CarRef record = m_CarData;
  // MS_NewCar gave the grid the cell, not this object, so PhotoCar has to sit directly under the
  // cell's root for RemoveItem to get the right item.
  engine::GameObject* item = gameObject()->parent();
  Grid* grid = nullptr;
  if (MS_NewCar* scene = m_MgrScene.Get()) grid = scene->grid_.Get();
  if (!grid) grid = gameObject()->GetComponentInParent<Grid>();
  if (grid && item) grid->RemoveItem(item);
  else engine::Log::Warning("PhotoCar: this car is not on a garage wall; only its record is removed.");
  if (record)
    if (MgrData* data = Mgr::Data()) data->DeleteCar(record);
}

// m_State and m_CarData are read through functions; the car shows up as its body name, or as empty
// text when it has no record.
void RegisterPhotoCar(engine::Registry& r) {
  r.Register<PhotoCar>("PhotoCar")
      .Field("_WheelPrefabs", &PhotoCar::wheelPrefabs_)
      .Field("_TopLightPrefabs", &PhotoCar::topLightPrefabs_)
      .Field("_RocketPrefabs", &PhotoCar::rocketPrefabs_)
      .Field("_SmokePrefabs", &PhotoCar::smokePrefabs_)
      .Field("_PropPrefabs", &PhotoCar::propPrefabs_)
      .Field("_LeftWheel", &PhotoCar::leftWheel_)
      .Field("_RightWheel", &PhotoCar::rightWheel_)
      .Field("_LeftWheelJoint", &PhotoCar::leftWheelJoint_)
      .Field("_RightWheelJoint", &PhotoCar::rightWheelJoint_)
      .Field("_LeftWheelSpring", &PhotoCar::leftWheelSpring_)
      .Field("_RightWheelSpring", &PhotoCar::rightWheelSpring_)
      .Field("_TopLight", &PhotoCar::topLight_)
      .Field("_TopLightPos", &PhotoCar::topLightPos_)
      .Field("_GCenter", &PhotoCar::gCenter_)
      .Field("_Body", &PhotoCar::body_)
      .Field("_BodyCollider", &PhotoCar::bodyCollider_)
      .Field("_Mask", &PhotoCar::mask_)
      .Field("_Delete", &PhotoCar::delete_)
      .EnumState("m_State", [](const PhotoCar& p) { return p.m_State; }, PhotoCar::kStateNames)
      .State("m_CarData", [](const PhotoCar& p) { return p.m_CarData ? p.m_CarData->bodyName_ : std::string(); });
}

}  // namespace game
