#include "game/menus/ms_new_car.h"

#include <string>

#include "engine/content/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_button.h"
#include "game/core/app.h"
#include "game/core/fade_scene.h"
#include "game/core/hint_hand.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/core/mgr_tool.h"
#include "game/core/relays.h"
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

engine::UIButton* ButtonOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (engine::UIButton* b = o->GetComponent<engine::UIButton>()) return b;
  return o->AddComponent<engine::UIButton>();
}

void PlayConfirm() {
  if (MgrAudio* audio = App::MgrAudio()) audio->MultPlay("delete_confirm", 1, 1);
}

}  // namespace

bool MS_NewCar::_CanDelete() const {
  const engine::Renderer* r = _DeleteButton.Get();
  return r && r->enabled();
}

void MS_NewCar::_CanDelete(bool canDelete) {
  if (engine::Renderer* r = _DeleteButton.Get()) r->SetEnabled(canDelete);
  if (Grid* grid = _Grid.Get()) grid->gameObject()->BroadcastMessage("MSG_ButtonMode", canDelete);
}

void MS_NewCar::Start() {
  if (engine::GameObject* deleteButton = _DeleteButton ? _DeleteButton->gameObject() : nullptr)
    Detection::DetectionDeviceModel(deleteButton, Detection::DeviceType::None);

  engine::WeakRef<MS_NewCar> self = this;
  if (engine::GameObject* add = _AddButton.Get()) {
    engine::WeakRef<engine::GameObject> addRef = add;
    ButtonOf(add)->AddOnClick([addRef] {
      PlayConfirm();
      if (MgrTool* tool = App::MgrTool()) tool->TweenPress(addRef.Get(), 0.2f, 1.2f);
      if (MgrLevel* level = App::MgrLevel()) level->Load("selectcar", 0.3f, LoadType::LoadingCacheStreamFadeAsync);
      if (engine::GameObject* button = addRef.Get()) ButtonOf(button)->ClearOnClick();
    });
  } else {
    App::LogWarning("MS_NewCar: _AddButton is not set.");
  }

  if (engine::GameObject* deleteButton = _DeleteButton ? _DeleteButton->gameObject() : nullptr) {
    ButtonOf(deleteButton)->AddOnClick([self] {
      if (MS_NewCar* scene = self.Get()) {
        scene->_CanDelete(!scene->_CanDelete());
        PlayConfirm();
      }
    });
  } else {
    App::LogWarning("MS_NewCar: _DeleteButton is not set.");
  }

  if (MgrTool* tool = App::MgrTool())
    tool->YieldMethod(kBuildDelay, [self] {
      if (MS_NewCar* scene = self.Get()) scene->InitPhotoCars();
    });
}

void MS_NewCar::InitPhotoCars() {
  Grid* grid = _Grid.Get();
  MgrData* data = App::MgrData();
  if (!grid) App::LogWarning("MS_NewCar: _Grid is not set; the garage wall stays empty.");
  if (grid && data) {
    for (const CarRef& record : data->_CarDatas) {
      if (!record) continue;
      int32_t index = record->_ID;
      if (index < 0 || static_cast<size_t>(index) >= _CarButtonPrefabs.size() || !_CarButtonPrefabs[index]) {
        App::LogWarning("MS_NewCar: no garage cell for car body " + std::to_string(index) + "; using the first one.");
        index = 0;
      }
      if (_CarButtonPrefabs.empty() || !_CarButtonPrefabs[static_cast<size_t>(index)]) {
        App::LogWarning("MS_NewCar: no garage cell templates; a saved car cannot be shown.");
        continue;
      }
      engine::GameObject* cell = engine::Instantiate(*_CarButtonPrefabs[static_cast<size_t>(index)]);
      if (!cell) continue;
      grid->AddItem(cell);
      PhotoCar* photo = cell->GetComponentInChildren<PhotoCar>(true);
      if (!photo) {
        App::LogWarning("MS_NewCar: the garage cell template has no PhotoCar.");
        continue;
      }
      photo->Init(record);
      if (auto* badges = cell->GetComponent<FinishBadges>()) badges->Show(*record);
      // The mask catches the finger first; it hands drags on to the wall.
      if (engine::GameObject* mask = photo->_Mask.Get())
        if (!mask->GetComponent<GridDrag>()) mask->AddComponent<GridDrag>();
    }
  }
  if (Points* points = _Points.Get()) points->Init(grid ? grid->_PageCount() : 0, 0);
  FadeScene::FadeIn();
  AddHints();
}

void MS_NewCar::AddHints() {
  // An empty wall: the hand taps the add button.
  engine::WeakRef<MS_NewCar> self = this;
  HintHand::Create("Add Hint", HintHand::Gesture::Tap, kAddHintDelay, [self](HintAim& aim) {
    MS_NewCar* scene = self.Get();
    engine::GameObject* add = scene ? scene->_AddButton.Get() : nullptr;
    const Grid* grid = scene ? scene->_Grid.Get() : nullptr;
    if (!add || !add->activeInHierarchy() || (grid && !grid->m_Items.empty())) return false;
    aim.target = add;
    aim.box = HintHand::BoxOf(add);
    aim.layer = add->layer();
    return true;
  });
}

}  // namespace game
