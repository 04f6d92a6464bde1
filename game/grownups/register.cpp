#include "game/grownups/register.h"

#include "engine/core/registry.h"
#include "game/grownups/grown_ups_button.h"
#include "game/grownups/grown_ups_panel.h"
#include "game/grownups/volume_slider.h"

namespace game {

void RegisterGrownUpsComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<GrownUpsButton>("GrownUpsButton")
      .Field("_Ring", &GrownUpsButton::_Ring)
      .Field("_HoldSeconds", &GrownUpsButton::_HoldSeconds)
      .Field("_Panel", &GrownUpsButton::_Panel)
      .State("m_Held", &GrownUpsButton::m_Held);
  r.Register<GrownUpsPanel>("GrownUpsPanel")
      .Field("_Close", &GrownUpsPanel::_Close)
      .Field("_Backup", &GrownUpsPanel::_Backup)
      .Field("_Restore", &GrownUpsPanel::_Restore)
      .Field("_Clear", &GrownUpsPanel::_Clear)
      .Field("_ClearAsk", &GrownUpsPanel::_ClearAsk)
      .Field("_ClearYes", &GrownUpsPanel::_ClearYes)
      .Field("_ClearNo", &GrownUpsPanel::_ClearNo)
      .Field("_Status", &GrownUpsPanel::_Status)
      .Field("_Cards", &GrownUpsPanel::_Cards)
      .Field("_Card", &GrownUpsPanel::_Card)
      .Field("_Columns", &GrownUpsPanel::_Columns)
      .Field("_CardWidth", &GrownUpsPanel::_CardWidth)
      .Field("_CardHeight", &GrownUpsPanel::_CardHeight)
      .Field("_StudioPos", &GrownUpsPanel::_StudioPos)
      .State("m_Busy", &GrownUpsPanel::m_Busy)
      .State("m_Cards", [](const GrownUpsPanel& p) { return static_cast<int>(p.m_Cards.size()); });
  r.Register<CarCard>("CarCard")
      .Field("_Body", &CarCard::_Body)
      .Field("_Picture", &CarCard::_Picture)
      .Field("_Colouring", &CarCard::_Colouring);
  r.Register<TwoLanguageLabel>("TwoLanguageLabel").Field("_En", &TwoLanguageLabel::_En).Field("_Cn", &TwoLanguageLabel::_Cn);
  r.Register<VolumeSlider>("VolumeSlider")
      .Field("_Knob", &VolumeSlider::_Knob)
      .Field("_Width", &VolumeSlider::_Width)
      .Field("_Music", &VolumeSlider::_Music)
      .State("percent", [](const VolumeSlider& s) { return s.percent(); });
}

}  // namespace game
