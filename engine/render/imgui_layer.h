// Dear ImGui on the SDL renderer: a frame begins after the scene pass and is drawn
// at the end of the overlay pass, so OnOverlay and later overlay hooks may call ImGui.
#pragma once

#include <SDL.h>

namespace engine {

class ImGuiLayer final {
 public:
  // `window` may be null (software headless drawing); the display size is then set by hand.
  ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void BeginFrame(int width, int height, float seconds);
  // Ends the frame; draws it when `draw`.
  void EndFrame(bool draw);

 private:
  SDL_Window* m_window;
  int m_eventToken = 0;
  bool m_open = false;
};

}  // namespace engine
