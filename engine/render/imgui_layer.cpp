/*
 * Ties one Dear ImGui context to the life of the layer: it is created with the backends, and
 * BeginFrame and EndFrame then bracket each frame. The flag m_open pairs those two calls, so
 * ending a frame that was not begun does nothing. Without a window the SDL2 platform backend is
 * left out throughout.
 */
#include "engine/render/imgui_layer.h"

#include <imgui.h>

#include "backends/imgui_impl_sdl.h"
#include "backends/imgui_impl_sdlrenderer.h"
#include "engine/platform/sdl_events.h"

namespace engine {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer) : m_window(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  if (m_window) ImGui_ImplSDL2_InitForSDLRenderer(m_window);
  ImGui_ImplSDLRenderer_Init(renderer);
  m_eventToken = SdlEventObservers().Subscribe([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  if (!m_window) SdlEventObservers().Unsubscribe(m_eventToken);
}

ImGuiLayer::~ImGuiLayer() {
  if (m_open) ImGui::EndFrame();
  if (m_window) SdlEventObservers().Unsubscribe(m_eventToken);
  ImGui_ImplSDLRenderer_Shutdown();
  if (m_window) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::BeginFrame(int width, int height, float seconds) {
  ImGui_ImplSDLRenderer_NewFrame();
  if (m_window) ImGui_ImplSDL2_NewFrame();
  // Set after the platform backend's NewFrame, which writes its own display size.
  ImGuiIO& io = ImGui::GetIO();
  // Draw in screen pixels whatever the window's point size is.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a positive time step, so zero leaves the earlier value.
  if (seconds > 0) io.DeltaTime = seconds;
  ImGui::NewFrame();
  m_open = true;
}

void ImGuiLayer::EndFrame(bool draw) {
  if (!m_open) return;
  m_open = false;
  ImGui::Render();
  if (draw) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
