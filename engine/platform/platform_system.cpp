#include "engine/platform/platform_system.h"

#include "engine/platform/screen.h"

namespace engine {

PlatformSystem& PlatformSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<PlatformSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<PlatformSystem>());
}

void PlatformSystem::BeginFrame() {
  if (!m_window) return;
  int w = 0, h = 0;
  // Drawable pixels, not window points: touches and drawing both work in pixels.
  SDL_GetWindowSizeInPixels(m_window, &w, &h);
  Screen::SetSize(w, h);
}

}  // namespace engine
