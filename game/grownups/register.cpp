#include "game/grownups/register.h"

#include "engine/core/registry.h"
#include "game/grownups/grown_ups_button.h"
#include "game/grownups/grown_ups_panel.h"
#include "game/grownups/volume_slider.h"

namespace game {

void RegisterGrownUpsComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<GrownUpsButton>("GrownUpsButton")
      .Field("_Ring", &GrownUpsButton::ring_)
      .Field("_HoldSeconds", &GrownUpsButton::holdSeconds_)
      .Field("_Panel", &GrownUpsButton::panel_)
      .State("m_Held", &GrownUpsButton::m_Held);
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
  r.Register<CarCard>("CarCard")
      .Field("_Body", &CarCard::body_)
      .Field("_Picture", &CarCard::picture_)
      .Field("_Colouring", &CarCard::colouring_);
  r.Register<TwoLanguageLabel>("TwoLanguageLabel").Field("_En", &TwoLanguageLabel::en_).Field("_Cn", &TwoLanguageLabel::cn_);
  r.Register<VolumeSlider>("VolumeSlider")
      .Field("_Knob", &VolumeSlider::knob_)
      .Field("_Width", &VolumeSlider::width_)
      .Field("_Music", &VolumeSlider::music_)
      .State("percent", [](const VolumeSlider& s) { return s.percent(); });
}

}  // namespace game
