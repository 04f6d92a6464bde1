/*
 * Keeps one selected swatch and spreads its colour to the painter and the tool buttons. Start,
 * presses and slides all end in SelectColor, which checks the number, moves the marker, hands out
 * the colours and stores the choice. m_CanSelect links the events of one slide: a press sets it,
 * and a release or blocked tools clear it.
 */
#include "game/paint/color_bar.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_event_listener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/services.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/paint_tools.h"

namespace game {

// Reads the second word of the name: "Color 7" and "Color 7 b" give 7, while "Color", "Color 7b"
// and "Color -3" give -1. Two spaces in a row make the word empty, which is also -1.
int ColorBar::SwatchNumber(const std::string& name) {
  const size_t space = name.find(' ');
  if (space == std::string::npos) return -1;
  const size_t end = name.find(' ', space + 1);
  const std::string_view word = std::string_view(name).substr(space + 1, end == std::string::npos ? end : end - space - 1);
  int n = -1;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (ec != std::errc() || ptr != word.data() + word.size() || n < 0) return -1;
  return n;
}

void ColorBar::Start() {
  // Main colours are made opaque whatever alpha the designer entered; the sub-colours keep theirs.
  for (engine::Color32& c : colors_) c.a = 255;
  // The listeners sit on the swatches and may outlive the bar, so they hold it weakly.
  engine::WeakRef<ColorBar> self = this;
  for (const auto& item : coloItems_) {
    engine::GameObject* swatch = item.Get();
    if (!swatch) continue;
    auto* listener = engine::UIEventListener::Get(swatch);
    listener->onPress.Subscribe([self](engine::GameObject* go, bool isDown) {
      if (ColorBar* bar = self.Get()) bar->OnSwatchPress(go, isDown);
    });
    listener->onDragOver.Subscribe([self](engine::GameObject* go, engine::GameObject*) {
      if (ColorBar* bar = self.Get()) bar->OnSwatchDragOver(go);
    });
  }
  // The stored choice is outside data: one that names no swatch starts at the first.
  int id = static_cast<int>(PreferenceStore().GetInt(kColorKey, 0));
  if (id < 0 || id >= static_cast<int>(colors_.size())) id = 0;
  SelectColor(id);
}

void ColorBar::OnSwatchPress(engine::GameObject* swatch, bool isDown) {
  if (PaintTools* tools = ScenePaintTools(); tools && !tools->ToolsTakeTouches()) {
    m_CanSelect = false;
    return;
  }
  if (!isDown) {
    m_CanSelect = false;
    return;
  }
  m_CanSelect = true;
  // A name without a number gives -1, which SelectColor refuses with a warning, keeping the
  // earlier choice.
  SelectColor(SwatchNumber(swatch->name()));
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("touch_clolor", 1, 1);
}

void ColorBar::OnSwatchDragOver(engine::GameObject* swatch) {
  // Blocking the tools in mid-slide ends the slide; a new press is needed even if they are
  // released before the finger lifts.
  if (PaintTools* tools = ScenePaintTools(); tools && !tools->ToolsTakeTouches()) m_CanSelect = false;
  if (!m_CanSelect) return;
  SelectColor(SwatchNumber(swatch->name()));
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("touch_clolor", 1, 1);
}

std::vector<engine::Color32> ColorBar::GetSelectSubColors() const {
  // There may be fewer palettes than colours; a swatch without one has no sub-colours.
  if (m_CurrentID < 0 || m_CurrentID >= static_cast<int>(subColors_.size())) return {};
  return subColors_[m_CurrentID].colors_;
}

void ColorBar::SelectColor(int id) {
  if (id < 0 || id >= static_cast<int>(colors_.size())) {
    engine::Log::Warning("No colour swatch " + std::to_string(id));
    return;
  }
  // Set before the painter is told, because GetSelectSubColors looks up the palette by it.
  m_CurrentID = id;
  currentColor_ = colors_[id];
  // The marker stays where it was when the colour has no swatch object; the colour is selected all
  // the same.
  if (id < static_cast<int>(coloItems_.size()))
    if (engine::GameObject* marker = currentItem_.Get(); marker && coloItems_[id])
      marker->transform().SetPosition(coloItems_[id]->transform().position());
  if (PaintTools* tools = ScenePaintTools()) {
    if (AreaPaint* paint = tools->ToolPainter()) paint->SetColor(currentColor_, GetSelectSubColors());
    for (BrushButton* b : tools->ToolButtons()) b->ChangeColor(currentColor_);
  }
  // Start passes here too, so a stored number that was out of range is replaced by 0.
  PreferenceStore().SetInt(kColorKey, id);
}

void RegisterColorBar(engine::Registry& r) {
  r.Register<ColorBar>("ColorBar")
      .Field("_ColoItems", &ColorBar::coloItems_)
      .Field("_Colors", &ColorBar::colors_)
      .Field("_SubColors", &ColorBar::subColors_)
      .Field("_CurrentItem", &ColorBar::currentItem_)
      .Field("_CurrentColor", &ColorBar::currentColor_)
      .State("m_CanSelect", &ColorBar::m_CanSelect)
      .State("m_CurrentID", &ColorBar::m_CurrentID);
}

}  // namespace game
