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

namespace engine {
class Registry;
}

namespace game {

// One car's card: its painted body and its two buttons.
class CarCard final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::UITexture> body_;
  engine::WeakRef<engine::GameObject> picture_, colouring_;
  CarRef m_Car;
};

// A label that says its text in the device's language.
class TwoLanguageLabel final : public engine::Behaviour {
 public:
  std::string en_, cn_;
  void Start() override;
};

class GrownUpsPanel final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> close_, backup_, restore_, clear_;
  engine::WeakRef<engine::GameObject> clearAsk_, clearYes_, clearNo_;  // the question before clearing
  engine::WeakRef<engine::UILabel> status_;
  engine::WeakRef<engine::GameObject> cards_;  // the cards' parent
  std::shared_ptr<engine::Prefab> card_;       // a CarCard
  int columns_ = 9;
  float cardWidth_ = 196, cardHeight_ = 176;
  // Where cars are built for their pictures, away from what the camera sees.
  engine::Vec3 studioPos_{0, -500, 0};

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

void RegisterGrownUpsPanel(engine::Registry& r);
void RegisterCarCard(engine::Registry& r);
void RegisterTwoLanguageLabel(engine::Registry& r);

}  // namespace game
