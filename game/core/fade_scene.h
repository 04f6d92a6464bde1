// The white full-screen fade that hides scene changes. One fader, made on first use,
// survives every scene change; its opacity moves by 3 per second of frame time.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/geometry.h"
#include "engine/render/texture.h"

namespace engine {
class Registry;
}

namespace game {

class FadeScene final : public engine::Behaviour {
 public:
  // The single fader, created on a new object "Fade Scene" when there is none.
  static FadeScene* Fade();
  // Clear to white, and white to clear; each starts from its own start opacity.
  static void FadeOut();
  static void FadeIn();
  // The veil is up or on its way up; false when there is no fader at all.
  static bool Veiled();

  std::shared_ptr<engine::Texture> m_Tex;  // 1 × 1 white
  engine::Color m_Color{1, 1, 1, 0};       // alpha is the fade's opacity
  float m_Dir = 0;                         // +1 towards white, -1 towards clear

  void OnOverlay() override;

 private:
  void Begin(float alpha, float dir);
};

void RegisterFadeScene(engine::Registry& r);

}  // namespace game
