#include "game/menus/photo_car.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/app.h"
#include "game/core/hint_hand.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_tool.h"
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
  if (MgrAudio* audio = App::MgrAudio()) audio->MultPlay("delete_confirm", 1, 1);
}

engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

// Once the garage is leaving for the workshop with a car, that car must stay: deleting it
// now would bring it back when the workshop saves it.
bool LeavingTheGarage() {
  MgrLevel* level = App::MgrLevel();
  return level && level->m_Loading;
}

engine::Renderer* RendererOf(engine::GameObject* o) {
  return o ? o->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}

// The template at `index`, or the first one (with a warning) when the index is outside the list.
const engine::Prefab* PickTemplate(const std::vector<std::shared_ptr<engine::Prefab>>& list, int32_t index,
                                   const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    if (list.empty() || !list[0]) {
      App::LogWarning(std::string("PhotoCar: no ") + what + " template to show; the piece is left out.");
      return nullptr;
    }
    App::LogWarning(std::string("PhotoCar: ") + what + " " + std::to_string(index) +
                    " is not in the template list; showing the first one.");
    return list[0].get();
  }
  if (!list[static_cast<size_t>(index)]) {
    App::LogWarning(std::string("PhotoCar: the ") + what + " template " + std::to_string(index) + " is not set.");
    return nullptr;
  }
  return list[static_cast<size_t>(index)].get();
}

void PlaceLocal(engine::GameObject* o, engine::Vec3 position, engine::Quat rotation) {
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
  OnMessage("MSG_ButtonMode", [this](const engine::MessageArg& arg) {
    if (const bool* on = std::get_if<bool>(&arg)) MSG_ButtonMode(*on);
  });
}

void PhotoCar::Start() {
  _State(State::Open);
  m_MgrScene = dynamic_cast<MS_NewCar*>(App::MgrScene());
  if (engine::Rigidbody2D* body = gameObject()->GetComponent<engine::Rigidbody2D>())
    if (engine::GameObject* centre = _GCenter.Get()) body->SetCenterOfMass(centre->transform().localPosition().xy());
  engine::WeakRef<PhotoCar> self = this;
  if (MgrTool* tool = App::MgrTool())
    tool->YieldMethod(kSettleSeconds, [self] {
      if (PhotoCar* car = self.Get()) car->Freeze();
    });
}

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
    App::LogWarning("PhotoCar: Init without a car record.");
    return;
  }
  m_CarData = record;
  RequestBody();

  if (record->_TopLightID >= 0) {
    if (engine::GameObject* old = _TopLight.Get()) engine::Destroy(old);
    if (const engine::Prefab* prefab = PickTemplate(_TopLightPrefabs, record->_TopLightID, "roof light")) {
      engine::GameObject* parent = _TopLightPos ? _TopLightPos.Get() : gameObject();
      if (engine::GameObject* light = engine::Instantiate(*prefab, parent)) {
        PlaceLocal(light, {}, engine::Quat{});
        _TopLight = light;
      }
    }
  }

  NewWheel(_LeftWheel, record->_LeftWheelID, _LeftWheelJoint, _LeftWheelSpring);
  NewWheel(_RightWheel, record->_RightWheelID, _RightWheelJoint, _RightWheelSpring);

  struct Kind {
    const std::vector<DecorateData>& entries;
    const std::vector<std::shared_ptr<engine::Prefab>>& templates;
    const char* what;
    bool rocket;
  };
  const Kind kinds[] = {{record->_Rockets, _RocketPrefabs, "rocket", true},
                        {record->_Smokes, _SmokePrefabs, "smoke pipe", false},
                        {record->_Props, _PropPrefabs, "prop", false}};
  for (const Kind& kind : kinds)
    for (const DecorateData& d : kind.entries) {
      const engine::Prefab* prefab = PickTemplate(kind.templates, d._ID, kind.what);
      if (!prefab) continue;
      engine::GameObject* piece = engine::Instantiate(*prefab, gameObject());
      if (!piece) continue;
      PlaceLocal(piece, d._Pos, d._Rot);
      SetOrder(piece, d._Ord);
      // The flame goes behind its rocket.
      if (kind.rocket && !piece->children().empty()) SetOrder(piece->children().front().get(), d._Ord - 1);
    }
}

void PhotoCar::RequestBody() {
  m_BodyPicture = nullptr;
  MgrData* data = App::MgrData();
  const std::filesystem::path file = data ? data->BodyFile(*m_CarData) : std::filesystem::path{};
  if (file.empty()) {
    ShowBodyFromStore();
    return;
  }
  m_BodyPicture = engine::DecodeFileInBackground(file, MgrData::kMaxBodyFileBytes);
}

void PhotoCar::ShowBodyNow() {
  if (!m_CarData) return;
  m_BodyPicture = nullptr;
  ShowBodyFromStore();
}

void PhotoCar::Update() {
  if (!m_BodyPicture || !m_BodyPicture->done.load(std::memory_order_acquire)) return;
  std::shared_ptr<engine::DecodedPicture> picture = std::move(m_BodyPicture);
  if (picture->pixels.empty()) ShowBodyFromStore();  // missing or damaged: the store says which
  else ShowBody(picture->width, picture->height, std::move(picture->pixels));
}

void PhotoCar::ShowBodyFromStore() {
  MgrData* data = App::MgrData();
  std::optional<engine::Image> picture = data ? data->LoadBody(*m_CarData) : std::nullopt;
  if (!picture || picture->width <= 0 || picture->height <= 0) {
    App::LogWarning("PhotoCar: the body picture \"" + m_CarData->_BodyName +
                    "\" is missing; the cell shows the blank body.");
    return;
  }
  std::vector<engine::Color32> rows = engine::Texture::RowsFromBottom(*picture);
  if (rows.empty()) return;
  ShowBody(picture->width, picture->height, std::move(rows));
}

void PhotoCar::ShowBody(int width, int height, std::vector<engine::Color32> rowsFromBottom) {
  engine::SpriteRenderer* renderer = _Body ? _Body->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) {
    App::LogWarning("PhotoCar: _Body has no sprite renderer to show the body picture.");
    return;
  }
  auto texture = std::make_shared<engine::Texture>(1, 1, false);
  if (!texture->AdoptPixels(width, height, std::move(rowsFromBottom))) {
    App::LogWarning("PhotoCar: the body picture \"" + m_CarData->_BodyName + "\" is too large to show.");
    return;
  }
  texture->name = m_CarData->_BodyName;
  // Only the GPU keeps the picture once it is drawn; the file gives it again if asked.
  if (MgrData* data = App::MgrData())
    if (std::filesystem::path file = data->BodyFile(*m_CarData); !file.empty())
      texture->SetPixelSource([file] { return engine::ReadPictureFile(file, MgrData::kMaxBodyFileBytes); });
  renderer->sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)},
                                            {0.5f, 0.5f}, engine::Sprite::kPixelsPerUnit);
}

engine::GameObject* PhotoCar::NewWheel(engine::WeakRef<engine::GameObject>& slot, int32_t id,
                                       const engine::WeakRef<engine::WheelJoint2D>& joint,
                                       const engine::WeakRef<engine::HingeJoint2D>& spring) {
  if (engine::GameObject* old = slot.Get()) engine::Destroy(old);
  slot = nullptr;
  const engine::Prefab* prefab = PickTemplate(_WheelPrefabs, id, "wheel");
  if (!prefab) return nullptr;
  engine::GameObject* wheel = engine::Instantiate(*prefab, gameObject());
  if (!wheel) return nullptr;
  slot = wheel;
  PlaceLocal(wheel, {}, wheel->transform().localRotation());
  engine::Rigidbody2D* body = wheel->GetComponent<engine::Rigidbody2D>();
  if (!body) {
    App::LogWarning("PhotoCar: the wheel template has no rigid body to join to the car.");
    return wheel;
  }
  if (engine::WheelJoint2D* j = joint.Get()) j->SetConnectedBody(body);
  if (engine::HingeJoint2D* s = spring.Get()) s->SetConnectedBody(body);
  body->SetFreezeRotation(true);
  return wheel;
}

// Armed, the badge turns red and shakes until it is tapped again or delete mode ends.
void PhotoCar::ShowArmed(bool armed) {
  engine::GameObject* badge = _Delete.Get();
  if (!badge) return;
  engine::Tweens::Kill(badge);
  badge->transform().SetLocalEulerAngles({0, 0, 0});
  if (auto* picture = badge->GetComponentInChildren<engine::SpriteRenderer>(true))
    picture->color = armed ? kArmedTint : engine::Color::White();
  if (!armed) return;
  engine::WeakRef<engine::GameObject> shaken = badge;
  engine::Tweens::Value(badge, -1, 1, kShakeSeconds, [shaken](float v) {
    if (engine::GameObject* b = shaken.Get()) b->transform().SetLocalEulerAngles({0, 0, v * kShakeDegrees});
  }).SetLoops(-1, engine::LoopType::PingPong);
  if (m_DeleteHint) return;
  // The hand taps the armed badge: the second tap deletes.
  engine::WeakRef<PhotoCar> self = this;
  m_DeleteHint = HintHand::Create("Delete Hint", HintHand::Gesture::Tap, kDeleteHintDelay, [self](HintAim& aim) {
    PhotoCar* car = self.Get();
    engine::GameObject* armedBadge = car ? car->_Delete.Get() : nullptr;
    if (!armedBadge || car->m_State != State::CanDelete || !armedBadge->activeInHierarchy()) return false;
    aim.target = armedBadge;
    aim.box = HintHand::BoxOf(armedBadge);
    aim.layer = armedBadge->layer();
    return true;
  });
}

void PhotoCar::MSG_ButtonMode(bool canDelete) { _State(canDelete ? State::SureDelete : State::Open); }

void PhotoCar::_State(State state) {
  if (state == m_State) return;
  m_State = state;
  engine::GameObject* mask = _Mask.Get();
  engine::GameObject* badge = _Delete.Get();
  engine::WeakRef<PhotoCar> self = this;
  switch (state) {
    case State::Default: break;
    case State::Open:
      if (mask) {
        engine::TweenAlpha::Begin(mask, kMaskFadeSeconds, 0);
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
  if (MgrTool* tool = App::MgrTool()) tool->TweenPress(gameObject(), 0.2f, 1.2f);
  if (MgrData* data = App::MgrData()) data->_Car = m_CarData;
  if (MgrLevel* level = App::MgrLevel()) level->Load("builder", 0.3f, LoadType::LoadingCacheStreamFadeInAsync);
  // A second tap does nothing.
  if (engine::GameObject* mask = _Mask.Get()) ButtonOf(mask)->ClearOnClick();
}

void PhotoCar::ArmDelete() {
  if (LeavingTheGarage()) return;
  PlayConfirm();
  _State(State::CanDelete);
}

void PhotoCar::DeleteCar() {
  if (LeavingTheGarage()) return;
  PlayConfirm();
  CarRef record = m_CarData;
  engine::GameObject* item = gameObject()->parent();
  Grid* grid = nullptr;
  if (MS_NewCar* scene = m_MgrScene.Get()) grid = scene->_Grid.Get();
  if (!grid) grid = gameObject()->GetComponentInParent<Grid>();
  if (grid && item) grid->RemoveItem(item);
  else App::LogWarning("PhotoCar: this car is not on a garage wall; only its record is removed.");
  if (record)
    if (MgrData* data = App::MgrData()) data->DeleteCar(record);
}

}  // namespace game
