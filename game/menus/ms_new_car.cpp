/*
 * Sets up the garage: Start wires the add and delete buttons and, 0.1 s later, InitPhotoCars turns
 * the saved records into cells on the grid, sets the page dots and starts the fade-in. Delete mode
 * has no variable of its own: SetCanDelete switches a renderer and broadcasts the mode, and the
 * PhotoCar in a cell reacts to that message. The delayed call and the button handlers hold weak
 * references, because they can run after their object is gone.
 */
#include "game/menus/ms_new_car.h"

#include <string>

#include "engine/content/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_button.h"
#include "game/core/corner_buttons.h"
#include "game/core/fade_scene.h"
#include "game/core/flow_scenes.h"
#include "game/core/hint_hand.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/timed_calls.h"
#include "game/menus/finish_badges.h"
#include "game/menus/grid.h"
#include "game/menus/grid_drag.h"
#include "game/menus/photo_car.h"
#include "game/menus/points.h"
#include "game/records/mgr_data.h"

namespace game {

namespace {

constexpr float kBuildDelay = 0.1f;
constexpr float kAddHintDelay = 3;

// Later calls give back the same button, which is how a handler added in Start can be cleared
// afterwards. Null in, null out.
engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

void PlayConfirm() {
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("delete_confirm", 1, 1);
}

}  // namespace

// An unset or destroyed renderer counts as delete mode off.
bool MS_NewCar::CanDelete() const {
  const engine::Renderer* r = deleteButton_.Get();
  return r && r->enabled();
}

void MS_NewCar::SetCanDelete(bool canDelete) {
  if (engine::Renderer* r = deleteButton_.Get()) r->SetEnabled(canDelete);
  // The message name and the bool payload must match what PhotoCar::Awake listens for: true brings
  // out the delete badges, false makes the cars open on a tap again.
  if (Grid* grid = grid_.Get()) grid->gameObject()->BroadcastMessage("MSG_ButtonMode", canDelete);
}

void MS_NewCar::Start() {
  if (engine::GameObject* deleteButton = deleteButton_ ? deleteButton_->gameObject() : nullptr)
    Detection::DetectionDeviceModel(deleteButton, Detection::DeviceType::None);

  engine::WeakRef<MS_NewCar> self = this;
  if (engine::GameObject* add = addButton_.Get()) {
    engine::WeakRef<engine::GameObject> addRef = add;
    ButtonOf(add)->AddOnClick([addRef] {
      PlayConfirm();
      if (TimedCalls* tool = Mgr::Tool()) tool->TweenPress(addRef.Get(), 0.2f, 1.2f);
      if (MgrLevel* level = Mgr::Level()) level->Load(kBodyChoiceScene, 0.3f, LoadType::LoadingCacheStreamFadeAsync);
      // With its handler gone, a further tap on the button cannot start a second load.
      if (engine::GameObject* button = addRef.Get()) ButtonOf(button)->ClearOnClick();
    });
  } else {
    engine::Log::Warning("MS_NewCar: _AddButton is not set.");
  }

  if (engine::GameObject* deleteButton = deleteButton_ ? deleteButton_->gameObject() : nullptr) {
    ButtonOf(deleteButton)->AddOnClick([self] {
      if (MS_NewCar* scene = self.Get()) {
        scene->SetCanDelete(!scene->CanDelete());
        PlayConfirm();
      }
    });
  } else {
    engine::Log::Warning("MS_NewCar: _DeleteButton is not set.");
  }

  if (TimedCalls* tool = Mgr::Tool())
    tool->YieldMethod(kBuildDelay, [self] {
      if (MS_NewCar* scene = self.Get()) scene->InitPhotoCars();
    });
}

void MS_NewCar::InitPhotoCars() {
  Grid* grid = grid_.Get();
  MgrData* data = Mgr::Data();
  if (!grid) engine::Log::Warning("MS_NewCar: _Grid is not set; the garage wall stays empty.");
  if (grid && data) {
    for (const CarRef& record : data->carDatas_) {
      if (!record) continue;
      int32_t index = record->id_;
      // With four templates, body 7 or -1 falls back to template 0, and so does body 2 when its
      // slot is empty.
      if (index < 0 || static_cast<size_t>(index) >= carButtonPrefabs_.size() || !carButtonPrefabs_[index]) {
        engine::Log::Warning("MS_NewCar: no garage cell for car body " + std::to_string(index) + "; using the first one.");
        index = 0;
      }
      // Tested again because template 0 may itself be missing; the record then stays in the store
      // without a cell.
      if (carButtonPrefabs_.empty() || !carButtonPrefabs_[static_cast<size_t>(index)]) {
        engine::Log::Warning("MS_NewCar: no garage cell templates; a saved car cannot be shown.");
        continue;
      }
      engine::GameObject* cell = engine::Instantiate(*carButtonPrefabs_[static_cast<size_t>(index)]);
      if (!cell) continue;
      // Added before the PhotoCar check, so a cell without one still takes its place on the wall.
      grid->AddItem(cell);
      PhotoCar* photo = cell->GetComponentInChildren<PhotoCar>(true);
      if (!photo) {
        engine::Log::Warning("MS_NewCar: the garage cell template has no PhotoCar.");
        continue;
      }
      photo->Init(record);
      if (auto* badges = cell->GetComponent<FinishBadges>()) badges->Show(*record);
      // The mask catches the finger first; it hands drags on to the wall.
      if (engine::GameObject* mask = photo->mask_.Get())
        if (!mask->GetComponent<GridDrag>()) mask->AddComponent<GridDrag>();
    }
  }
  // Asked for after the loop, when the cells are in the grid; without a grid the dots get 0 pages.
  if (Points* points = points_.Get()) points->Init(grid ? grid->PageCount() : 0, 0);
  // Reached even with no grid, no store or no usable template, so a failed build does not hold
  // back the fade-in.
  FadeScene::FadeIn();
  AddHints();
}

void MS_NewCar::AddHints() {
  // An empty wall: the hand taps the add button.
  engine::WeakRef<MS_NewCar> self = this;
  HintHand::Create("Add Hint", HintHand::Gesture::Tap, kAddHintDelay, [self](HintAim& aim) {
    MS_NewCar* scene = self.Get();
    engine::GameObject* add = scene ? scene->addButton_.Get() : nullptr;
    const Grid* grid = scene ? scene->grid_.Get() : nullptr;
    // Tested when the callback runs, not when the hint is made, so cars added or deleted in
    // between count. A missing grid is treated as an empty wall.
    if (!add || !add->activeInHierarchy() || (grid && !grid->m_Items.empty())) return false;
    aim.target = add;
    aim.box = HintHand::BoxOf(add);
    aim.layer = add->layer();
    return true;
  });
}

void RegisterMS_NewCar(engine::Registry& r) {
  r.Register<MS_NewCar, MgrScene>("MS_NewCar")
      .Field("_AddButton", &MS_NewCar::addButton_)
      .Field("_Grid", &MS_NewCar::grid_)
      .Field("_Points", &MS_NewCar::points_)
      .Field("_CarButtonPrefabs", &MS_NewCar::carButtonPrefabs_)
      .Field("_DeleteButton", &MS_NewCar::deleteButton_)
      .State("_CanDelete", [](const MS_NewCar& s) { return s.CanDelete(); });
}

}  // namespace game
