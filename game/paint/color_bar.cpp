/*
 * Turns presses and slides over the swatches into one selected index, which SelectColor passes on
 * to the marker, the painter, the tool buttons and the stored preference. Start hooks the swatch
 * events and then selects the stored swatch, so the painter and buttons have a colour before the
 * first touch.
 */
#include "game/paint/color_bar.h"

#include <charconv>

#include "engine/ui/ui_event_listener.h"
#include "game/core/app.h"
#include "game/core/mgr_audio.h"
#include "game/core/services.h"
#include "game/paint/area_paint.h"
#include "game/paint/brush_button.h"
#include "game/paint/paint_tools.h"

namespace game {

// Reads the second word and accepts it only if it is a whole number from 0 up: "item 12" gives 12,
// while "item", "item 3a" and "item -2" give -1.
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
  for (engine::Color32& c : _Colors) c.a = 255;
  // The handlers hold a weak reference, so an event that comes after the bar is gone does nothing.
  engine::WeakRef<ColorBar> self = this;
  for (const auto& item : _ColoItems) {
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
  if (id < 0 || id >= static_cast<int>(_Colors.size())) id = 0;
  SelectColor(id);
}

// A press opens the selection for sliding and a release closes it; OnSwatchDragOver relies on this
// flag.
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
  SelectColor(SwatchNumber(swatch->name()));
  if (MgrAudio* audio = App::MgrAudio()) audio->MultPlay("touch_clolor", 1, 1);
}

void ColorBar::OnSwatchDragOver(engine::GameObject* swatch) {
  // Losing the touches in the middle of a slide ends it until the next press.
  if (PaintTools* tools = ScenePaintTools(); tools && !tools->ToolsTakeTouches()) m_CanSelect = false;
  if (!m_CanSelect) return;
  SelectColor(SwatchNumber(swatch->name()));
  if (MgrAudio* audio = App::MgrAudio()) audio->MultPlay("touch_clolor", 1, 1);
}

std::vector<engine::Color32> ColorBar::GetSelectSubColors() const {
  // There may be fewer palettes than colours; a swatch without one gives an empty list.
  if (m_CurrentID < 0 || m_CurrentID >= static_cast<int>(_SubColors.size())) return {};
  return _SubColors[m_CurrentID]._Colors;
}

void ColorBar::SelectColor(int id) {
  // This also catches the -1 of an unreadable swatch name: the old selection stays.
  if (id < 0 || id >= static_cast<int>(_Colors.size())) {
    App::LogWarning("No colour swatch " + std::to_string(id));
    return;
  }
  // Must be set before GetSelectSubColors is called below, which reads it.
  m_CurrentID = id;
  _CurrentColor = _Colors[id];
  if (id < static_cast<int>(_ColoItems.size()))
    if (engine::GameObject* marker = _CurrentItem.Get(); marker && _ColoItems[id])
      marker->transform().SetPosition(_ColoItems[id]->transform().position());
  if (PaintTools* tools = ScenePaintTools()) {
    if (AreaPaint* paint = tools->ToolPainter()) paint->SetColor(_CurrentColor, GetSelectSubColors());
    for (BrushButton* b : tools->ToolButtons()) b->ChangeColor(_CurrentColor);
  }
  PreferenceStore().SetInt(kColorKey, id);
}

}  // namespace game
