/*
 * Runs the grown-ups' panel: it backs up, restores and clears the garage, and saves pictures of
 * single cars. Start wires the buttons and ShowCards builds one card per car from MgrData's list,
 * which Restore and Clear call again after changing the garage. A card's buttons lead to
 * SavePicture, which runs IE_SavePicture as a sequence over several frames, with m_Busy letting in
 * one at a time. Results reach the user through Say, in English or Chinese.
 */
#include "game/grownups/grown_ups_panel.h"

#include <ctime>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/services.h"
#include "game/grownups/car_pictures.h"
#include "game/menus/menus_util.h"
#include "game/menus/photo_car.h"
#include "game/records/garage_backup.h"

namespace game {

namespace {

constexpr float kSettleSeconds = 1.2f;  // the garage's model settles for a second, then freezes

// A missing object is skipped, so a template may leave out a button; an object without a UIButton
// gets one here.
void OnClick(engine::GameObject* o, std::function<void()> handler) {
  if (!o) return;
  engine::UIButton* button = o->GetComponent<engine::UIButton>();
  if (!button) button = o->AddComponent<engine::UIButton>();
  button->SetOnClick([handler = std::move(handler)] {
    // The sound comes before the handler, which may close the panel.
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("button_press");
    handler();
  });
}

// The 14 digits of a moment, as car pictures are named: yyyyMMddHHmmss.
std::string Stamp(std::time_t when) { return BodyPictureName(when).substr(4, 14); }

// The date of a car's picture name, or the name itself.
std::string CarStamp(const CarData& car) {
  // The digits start at index 4 of the name and are 14 long; a name of another form is not cut.
  return IsBodyPictureName(car.bodyName_) ? car.bodyName_.substr(4, 14) : std::string("car");
}

}  // namespace

void TwoLanguageLabel::Start() {
  // The language is read once, so a label already started keeps its text if the language changes
  // later.
  if (auto* label = gameObject()->GetComponent<engine::UILabel>()) label->text = ShowsChinese() ? cn_ : en_;
}

void GrownUpsPanel::Start() {
  engine::WeakRef<GrownUpsPanel> self = this;
  // Wraps a method as a click handler that does nothing once the panel is gone.
  auto with = [self](void (GrownUpsPanel::*method)()) {
    return [self, method] {
      if (GrownUpsPanel* panel = self.Get()) (panel->*method)();
    };
  };
  OnClick(close_.Get(), [self] {
    if (GrownUpsPanel* panel = self.Get()) engine::Destroy(panel->gameObject());
  });
  OnClick(backup_.Get(), with(&GrownUpsPanel::BackUp));
  OnClick(restore_.Get(), with(&GrownUpsPanel::Restore));
  OnClick(clear_.Get(), with(&GrownUpsPanel::AskClear));
  OnClick(clearYes_.Get(), with(&GrownUpsPanel::Clear));
  OnClick(clearNo_.Get(), [self] {
    if (GrownUpsPanel* panel = self.Get()) SetActiveIfAny(panel->clearAsk_.Get(), false);
  });
  // The question before clearing is hidden until AskClear shows it.
  SetActiveIfAny(clearAsk_.Get(), false);
  Say("", "");
  ShowCards();
}

void GrownUpsPanel::Say(const std::string& english, const std::string& chinese) {
  if (engine::UILabel* label = status_.Get()) label->text = ShowsChinese() ? chinese : english;
  // Only the English text is logged, and the empty call from Start, which just blanks the line, is
  // not.
  if (!english.empty()) engine::Log::Info("Grown-ups' corner: " + english);
}

void GrownUpsPanel::ShowCards() {
  // Destroyed at once, not at some later point, so that old and new cards never stand under the
  // parent together.
  for (auto& card : m_Cards)
    if (CarCard* c = card.Get()) engine::DestroyImmediate(c->gameObject());
  m_Cards.clear();
  MgrData* data = Mgr::Data();
  engine::GameObject* parent = cards_.Get();
  // The old cards are already gone here, so without data or a template the panel shows none.
  if (!data || !parent || !card_) return;
  data->InitCarDatas();
  // At least 1, as the column count divides below.
  const int columns = std::max(1, columns_);
  for (size_t i = 0; i < data->carDatas_.size(); ++i) {
    const CarRef car = data->carDatas_[i];
    engine::GameObject* object = engine::UI::AddChild(parent, card_.get());
    CarCard* card = object ? object->GetComponent<CarCard>() : nullptr;
    if (!card) continue;
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // Columns are centred on x = 0 and rows go down. With 3 columns the fifth car (i = 4) has
    // column 1 and row 1, so it sits at x = 0, one card height below the first row.
    object->transform().SetLocalPosition({(col - (columns - 1) / 2.0f) * cardWidth_, -row * cardHeight_, 0});
    card->m_Car = car;
    // When the picture can't be loaded, the card keeps the texture it has from its template.
    if (engine::UITexture* body = card->body_.Get())
      if (std::optional<engine::Image> picture = data->LoadBody(*car)) {
        auto texture = std::make_shared<engine::Texture>(picture->width, picture->height, false);
        if (texture->SetImage(*picture)) body->texture = texture;
      }
    engine::WeakRef<GrownUpsPanel> self = this;
    // The handler holds the car itself and not its index, which a restore or a clear could make
    // stale.
    OnClick(card->picture_.Get(), [self, car] {
      if (GrownUpsPanel* panel = self.Get()) panel->SavePicture(car, false);
    });
    OnClick(card->colouring_.Get(), [self, car] {
      if (GrownUpsPanel* panel = self.Get()) panel->SavePicture(car, true);
    });
    m_Cards.push_back(card);
  }
}

void GrownUpsPanel::BackUp() {
  // The time in the name, down to the second, keeps separate backups apart.
  const std::filesystem::path file =
      PicturesDirectory() / ("Garage backup " + Stamp(std::time(nullptr)) + kBackupSuffix);
  const BackupOutcome out = ExportGarage(SaveStore(), file);
  if (out.ok)
    Say(out.message,
        "已备份 " + std::to_string(out.cars) + " 辆车：" + file.string());
  else
    Say(out.message, "没有备份：" + out.message);
}

std::filesystem::path GrownUpsPanel::NewestBackup() {
  std::filesystem::path newest;
  std::filesystem::file_time_type when{};
  std::error_code ec;
  // With the error code passed in, a folder that is missing or unreadable ends the search without
  // an exception.
  for (auto it = std::filesystem::directory_iterator(PicturesDirectory(), ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || !name.ends_with(kBackupSuffix)) continue;
    const auto written = it->last_write_time(ec);
    // The time of writing decides, not the date in the name; of two equal times the first one
    // found stays.
    if (newest.empty() || written > when) newest = it->path(), when = written;
  }
  return newest;
}

void GrownUpsPanel::Restore() {
  const std::filesystem::path file = NewestBackup();
  if (file.empty()) {
    Say("No backup in " + PicturesDirectory().string(), "没有找到备份：" + PicturesDirectory().string());
    return;
  }
  const BackupOutcome out = ImportGarage(SaveStore(), file, std::time(nullptr));
  // The records have to be read again before ShowCards, which draws from MgrData's list and not
  // from the store that the import wrote to.
  if (MgrData* data = Mgr::Data(); data && out.ok) data->ReloadCarDatas();
  if (out.ok)
    Say(out.message, "已恢复 " + std::to_string(out.added) + " 辆车，已有 " + std::to_string(out.alreadyThere) +
                         " 辆，未放入 " + std::to_string(out.leftOut) + " 辆（车库最多 27 辆）");
  else
    Say(out.message, "没有恢复：" + out.message);
  ShowCards();
}

void GrownUpsPanel::AskClear() { SetActiveIfAny(clearAsk_.Get(), true); }

void GrownUpsPanel::Clear() {
  SetActiveIfAny(clearAsk_.Get(), false);
  MgrData* data = Mgr::Data();
  if (!data) return;
  data->InitCarDatas();
  // A copy, so that the loop does not depend on what DeleteCar does to the list.
  const std::vector<CarRef> cars = data->carDatas_;
  size_t kept = 0;
  // Adds 1 for each car that DeleteCar refuses: two refusals among five cars leave kept at 2.
  for (const CarRef& car : cars) kept += !data->DeleteCar(car);
  if (kept == 0)
    Say("The garage is empty", "车库已清空");
  else
    Say(std::to_string(kept) + " cars could not be removed", std::to_string(kept) + " 辆车没有删除");
  ShowCards();
}

void GrownUpsPanel::SavePicture(const CarRef& car, bool colouring) {
  // Clicks during a running save are dropped, not queued; the cells would otherwise be built at
  // the same studio position.
  if (m_Busy || !car) return;
  StartSequence(IE_SavePicture(car, colouring));
}

engine::Sequence GrownUpsPanel::IE_SavePicture(CarRef car, bool colouring) {
  // Every way out below has to reset this, or SavePicture would ignore all further clicks.
  m_Busy = true;
  // The garage's own cell builds the car exactly as the garage shows it.
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Garage/CarCell" + std::to_string(car->id_));
  // A body without a cell of its own falls back to the cell of body 0.
  if (!prefab) prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Garage/CarCell0");
  // Weak references, because the cell has to survive a wait during which other code may destroy
  // it.
  engine::WeakRef<engine::GameObject> cell = prefab ? engine::Instantiate(*prefab, studioPos_, engine::Quat{}) : nullptr;
  engine::WeakRef<PhotoCar> photo = cell ? cell->GetComponentInChildren<PhotoCar>(true) : nullptr;
  // Covers both a missing template and a cell without a PhotoCar; in the second case the cell is
  // still there and has to go.
  if (!photo) {
    if (engine::GameObject* c = cell.Get()) engine::Destroy(c);
    Say("The car's picture could not be made", "无法生成图片");
    m_Busy = false;
    co_return;
  }
  photo->Init(car);
  photo->ShowBodyNow();  // not left to the garage's background decoding: the picture needs it now
  // Drawing before the model has settled would catch its parts still moving.
  co_await engine::WaitSeconds{kSettleSeconds};
  // Checked again, as the model may have gone during the wait.
  if (!photo) {
    m_Busy = false;
    co_return;
  }
  const engine::SpritePicture picture = CarPicture(*photo->gameObject());
  // The picture holds its own pixels, so the cell can go before the file is written.
  engine::Destroy(cell.Get());
  std::string error;
  // An empty picture is never written and leaves `error` empty, which the message below turns into
  // "the car shows nothing". Without a dated body name the files become "Toy car car.png", then
  // "Toy car car 2.png".
  const std::filesystem::path file =
      picture.image.width > 0
          ? WritePicture(PicturesDirectory(), (colouring ? "Colouring page " : "Toy car ") + CarStamp(*car),
                         colouring ? ColouringPage(picture) : picture.image, error,
                         colouring ? kColouringPageDpi : 0)
          : std::filesystem::path();
  if (file.empty())
    Say("Not saved: " + (error.empty() ? std::string("the car shows nothing") : error), "没有保存：" + error);
  else
    Say("Saved " + file.string(), "已保存 " + file.string());
  m_Busy = false;
}

// The quoted names are the keys for the fields in data, so they must stay as they are when a
// member is renamed. The cards are exposed as a count only.
void RegisterGrownUpsPanel(engine::Registry& r) {
  r.Register<GrownUpsPanel>("GrownUpsPanel")
      .Field("_Close", &GrownUpsPanel::close_)
      .Field("_Backup", &GrownUpsPanel::backup_)
      .Field("_Restore", &GrownUpsPanel::restore_)
      .Field("_Clear", &GrownUpsPanel::clear_)
      .Field("_ClearAsk", &GrownUpsPanel::clearAsk_)
      .Field("_ClearYes", &GrownUpsPanel::clearYes_)
      .Field("_ClearNo", &GrownUpsPanel::clearNo_)
      .Field("_Status", &GrownUpsPanel::status_)
      .Field("_Cards", &GrownUpsPanel::cards_)
      .Field("_Card", &GrownUpsPanel::card_)
      .Field("_Columns", &GrownUpsPanel::columns_)
      .Field("_CardWidth", &GrownUpsPanel::cardWidth_)
      .Field("_CardHeight", &GrownUpsPanel::cardHeight_)
      .Field("_StudioPos", &GrownUpsPanel::studioPos_)
      .State("m_Busy", &GrownUpsPanel::m_Busy)
      .State("m_Cards", [](const GrownUpsPanel& p) { return static_cast<int>(p.m_Cards.size()); });
}

// Registers the card's widgets only; its car is set by ShowCards.
void RegisterCarCard(engine::Registry& r) {
  r.Register<CarCard>("CarCard")
      .Field("_Body", &CarCard::body_)
      .Field("_Picture", &CarCard::picture_)
      .Field("_Colouring", &CarCard::colouring_);
}

// Registers the label with both of its texts, from which Start picks one.
void RegisterTwoLanguageLabel(engine::Registry& r) {
  r.Register<TwoLanguageLabel>("TwoLanguageLabel").Field("_En", &TwoLanguageLabel::en_).Field("_Cn", &TwoLanguageLabel::cn_);
}

}  // namespace game
