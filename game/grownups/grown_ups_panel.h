// The grown-ups' corner: the music and sound volumes, every car of the garage as a card (its
// picture, or a colouring page of it, saved to the pictures folder), a backup of the garage
// and its restore, and clearing the garage behind one more question. Short words in the
// game's two languages, for the grown-ups who read them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"
#include "game/records/mgr_data.h"

namespace game {

// One car's card: its painted body and its two buttons.
class CarCard final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::UITexture> _Body;
  engine::WeakRef<engine::GameObject> _Picture, _Colouring;
  CarRef m_Car;
};

// A label that says its text in the device's language.
class TwoLanguageLabel final : public engine::Behaviour {
 public:
  std::string _En, _Cn;
  void Start() override;
};

class GrownUpsPanel final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> _Close, _Backup, _Restore, _Clear;
  engine::WeakRef<engine::GameObject> _ClearAsk, _ClearYes, _ClearNo;  // the question before clearing
  engine::WeakRef<engine::UILabel> _Status;
  engine::WeakRef<engine::GameObject> _Cards;  // the cards' parent
  std::shared_ptr<engine::Prefab> _Card;       // a CarCard
  int _Columns = 9;
  float _CardWidth = 196, _CardHeight = 176;
  // Where cars are built for their pictures, away from what the camera sees.
  engine::Vec3 _StudioPos{0, -500, 0};

  bool m_Busy = false;  // a picture is being made
  std::vector<engine::WeakRef<CarCard>> m_Cards;

  void Start() override;

  void BackUp();
  void Restore();
  void AskClear();
  void Clear();
  // Starts making the picture (or colouring page) of one car; it is written a second later,
  // once the car has settled on its wheels as in the garage.
  void SavePicture(const CarRef& car, bool colouring);
  void ShowCards();
  void Say(const std::string& english, const std::string& chinese);

  // The newest backup file in the pictures folder, or empty.
  static std::filesystem::path NewestBackup();

 private:
  engine::Sequence IE_SavePicture(CarRef car, bool colouring);
};

}  // namespace game
