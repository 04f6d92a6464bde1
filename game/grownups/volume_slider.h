// One of the grown-ups' volume sliders: a knob dragged along a track, from silent at the
// left end to full at the right; the volume is kept and heard at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Registry;
}

namespace game {

class VolumeSlider final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> knob_;
  float width_ = 600;   // UI units from silent to full
  bool music_ = false;  // the music's volume, else the sounds'

  int percent() const;
  void SetPercent(int percent);
  // A drag of the knob by `screenDx` pixels of the screen.
  void DragBy(float screenDx);

  void Start() override;

 private:
  void PlaceKnob(int percent);
  float m_Dragged = 0;  // UI units of knob travel not yet turned into whole percent
};

void RegisterVolumeSlider(engine::Registry& r);

}  // namespace game
