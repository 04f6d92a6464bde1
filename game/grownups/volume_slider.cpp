/*
 * Turns sideways drags of a knob into whole percents of the music or sound volume. The volume is
 * not kept here: it is read from Volumes and written back there, and the knob is placed from that
 * value. Start hooks up the drag, which then runs through DragBy, SetPercent and PlaceKnob.
 */
#include "game/grownups/volume_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_root.h"
#include "game/core/volumes.h"

namespace game {

int VolumeSlider::percent() const { return music_ ? Volumes::Music() : Volumes::Sound(); }

void VolumeSlider::SetPercent(int value) {
  value = std::clamp(value, 0, 100);
  if (music_)
    Volumes::SetMusic(value);
  else
    Volumes::SetSound(value);
  PlaceKnob(value);
}

void VolumeSlider::DragBy(float screenDx) {
  const engine::UIRoot* root = engine::UIRoot::main();
  const int screenHeight = engine::Screen::height();
  // Pixels become UI units: with a manualHeight of 1000 on a screen 500 pixels high, 10 pixels are
  // 20 units.
  const float units = root && screenHeight > 0 ? screenDx * static_cast<float>(root->manualHeight) / screenHeight : screenDx;
  if (width_ <= 0) return;
  m_Dragged += units / width_ * 100.0f;
  // m_Dragged counts percent here, and its fraction waits for the next call so that slow drags add
  // up: at width 600, 10 units make 1.67, one step now and 0.67 kept.
  const int steps = static_cast<int>(std::trunc(m_Dragged));
  if (steps == 0) return;
  m_Dragged -= static_cast<float>(steps);
  SetPercent(percent() + steps);
}

void VolumeSlider::Start() {
  PlaceKnob(percent());
  engine::WeakRef<VolumeSlider> self = this;
  if (engine::GameObject* knob = knob_.Get())
    engine::UIEventListener::Get(knob)->onDrag.Subscribe([self](engine::GameObject*, engine::Vec2 delta) {
      if (VolumeSlider* slider = self.Get()) slider->DragBy(delta.x);
    });
}

void VolumeSlider::PlaceKnob(int value) {
  engine::GameObject* knob = knob_.Get();
  if (!knob) return;
  engine::Vec3 at = knob->transform().localPosition();
  // The track is centred on x 0: at width 600, 0 percent stands at -300 and 100 percent at 300.
  at.x = (static_cast<float>(value) / 100.0f - 0.5f) * width_;
  knob->transform().SetLocalPosition(at);
}

void RegisterVolumeSlider(engine::Registry& r) {
  r.Register<VolumeSlider>("VolumeSlider")
      .Field("_Knob", &VolumeSlider::knob_)
      .Field("_Width", &VolumeSlider::width_)
      .Field("_Music", &VolumeSlider::music_)
      .State("percent", [](const VolumeSlider& s) { return s.percent(); });
}

}  // namespace game
