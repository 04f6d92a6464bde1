/*
 * Draws a white veil over the screen and moves its opacity up or down. FadeOut and FadeIn fetch
 * the single fader and restart it through Begin; OnOverlay then advances and draws it, while
 * Veiled lets others ask about it without creating one.
 */
#include "game/core/fade_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/render_system.h"

namespace game {

namespace {
engine::WeakRef<FadeScene>& Fader() {
  static engine::WeakRef<FadeScene> fader;
  return fader;
}
}  // namespace

FadeScene* FadeScene::Fade() {
  // The weak reference reads empty once the fader is destroyed, so the next fade builds a new one.
  if (!Fader()) Fader() = engine::GameObject::Create("Fade Scene")->AddComponent<FadeScene>();
  return Fader().Get();
}

bool FadeScene::Veiled() {
  const FadeScene* fader = Fader().Get();
  // The direction stays +1 after a fade to white, so this holds from the first frame until a
  // FadeIn has run down to zero.
  return fader && (fader->m_Color.a > 0 || fader->m_Dir > 0);
}

void FadeScene::FadeOut() { Fade()->Begin(0, 1); }

void FadeScene::FadeIn() { Fade()->Begin(1, -1); }

void FadeScene::Begin(float alpha, float dir) {
  engine::CurrentEngine().DontDestroyOnLoad(gameObject());
  m_Color = engine::Color{1, 1, 1, alpha};
  m_Dir = dir;
  m_Tex = std::make_shared<engine::Texture>(1, 1);
  m_Tex->SetPixel32(0, 0, engine::Color32{255, 255, 255, 255});
  m_Tex->Apply();
}

// From 0 with direction +1, a frame of 0.05 s adds 0.15; a full fade takes a third of a second,
// and the clamp holds the end value.
void FadeScene::OnOverlay() {
  // Real time: a dialog that stops the game while a scene fades in must not freeze the veil.
  m_Color.a = std::clamp(m_Color.a + m_Dir * 3 * engine::GameTime().unscaledDeltaTime, 0.0f, 1.0f);
  if (m_Tex) engine::Overlay::DrawFullScreen(m_Tex, m_Color);
}

void RegisterFadeScene(engine::Registry& r) {
  r.Register<FadeScene>("FadeScene")
      .State("alpha", [](const FadeScene& f) { return f.m_Color.a; })
      .State("m_Dir", &FadeScene::m_Dir);
}

}  // namespace game
