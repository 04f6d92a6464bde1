// Behaviours of the feedback demo scene: a big button that answers every press with
// a scale pulse and a pop, and does one thing when clicked; and a label that counts
// the fingers on the screen.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_events.h"

namespace engine {

class AudioSource;

class DemoButton final : public Behaviour, public UIEventHandler {
 public:
  enum class Action { None = 0, MoveStar = 1, Animate = 2, Confetti = 3, Chime = 4 };

  Action action_ = Action::None;
  std::string pressSound_ = "button_press";
  std::string clickSound_;               // played on click when set
  WeakRef<GameObject> target_;           // the star, the dinosaur or the confetti
  Vec3 from_, to_;                       // the star's two stops (local positions)
  std::string state_ = "Laugh";          // animator state for Animate
  float pulseScale_ = 1.2f;

  int clicks() const { return m_clicks; }

  void Awake() override;
  void OnPress(bool isDown) override;
  void OnClick() override;

 private:
  void PlaySound(const std::string& clip);

  Vec3 m_restScale{1, 1, 1};
  bool m_starAtEnd = false;
  int m_clicks = 0;
  std::map<std::string, WeakRef<AudioSource>> m_sources;
};

// Shows how many fingers are on the screen, and where the last one went down.
class DemoFingerLabel final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int m_token = 0;
  Vec2 m_lastDown;
  int m_shown = -1;
};

}  // namespace engine
