// Drawing: the visibility pass (OnBecameVisible / OnBecameInvisible), the scene pass
// of every camera in depth order, and the overlay pass (full-screen textured quads,
// then the immediate-mode UI). Both runs draw with the same code; a headless run
// draws only the frames that a screenshot asks for unless drawEveryFrame is set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/image/image.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer;
class ImGuiLayer;
class ParallaxLayer;

class RenderSystem final : public Subsystem {
 public:
  // The current engine's, added on first use; draws headless until AttachWindow.
  static RenderSystem& Get();
  RenderSystem();
  ~RenderSystem() override;

  // Draws into the window from now on (window runs).
  bool AttachWindow(SDL_Window* window);
  // Headless runs draw every frame instead of only captured ones (benchmarks, demos).
  bool drawEveryFrame = false;
  // When set, cameras clear to this colour instead of their own, so that whatever no
  // sprite covers stands out (tests of every screen shape, artists).
  std::optional<Color> uncoveredColor;

  // The next drawn frame is read back; TakeCapture() hands it over after that frame by
  // swapping it into `frame`, whose old pixels become the buffer of the next read-back,
  // so a caller that keeps its image reads frames back without allocating.
  void RequestCapture() { m_captureRequested = true; }
  bool TakeCapture(Image& frame);
  bool drewLastFrame() const { return m_drewLastFrame; }
  // Triangles sent to the renderer in the last drawn frame, scene and overlay together.
  int trianglesLastFrame() const { return m_trianglesLastFrame; }
  // Name of the SDL renderer in use ("" before the first drawn frame).
  std::string rendererName() const { return m_backend ? m_backend->name() : std::string(); }

  // Immediate-mode drawing for this frame's overlay pass (call from OnOverlay):
  // a texture (null: plain colour) over a rectangle in screen pixels from the top-left.
  void DrawScreenTexture(Rect screenRect, std::shared_ptr<Texture> texture, Color color = Color::White());

  // Starts the immediate-mode UI: from the next frame on, an ImGui frame is open from
  // the end of the scene pass until the end of the overlay pass.
  bool EnableImGui();
  bool imguiEnabled() const { return m_imgui != nullptr; }

  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  void Register(ParallaxLayer& layer);
  void Unregister(ParallaxLayer& layer);

  void Visibility() override;
  void Draw() override;
  void Overlay() override;
  void EndFrame() override;

 private:
  struct ScreenQuad {
    Rect rect;
    std::shared_ptr<Texture> texture;
    Color color;
  };

  bool EnsureBackend();
  bool FrameNeedsDrawing() const;
  void DrawCameras();
  void DrawScreenQuads();

  std::unique_ptr<RenderBackend> m_backend;
  std::unique_ptr<ImGuiLayer> m_imgui;
  std::vector<Renderer*> m_renderers;
  std::vector<ParallaxLayer*> m_layers;
  struct Looking {
    Camera* camera;
    CameraSight sight;
  };
  std::vector<Looking> m_looking;  // the cameras of the visibility pass, kept for its buffer
  uint64_t m_lastSerial = 0;
  std::vector<ScreenQuad> m_quads;
  bool m_captureRequested = false;
  bool m_drawing = false;  // this frame is being drawn
  bool m_drewLastFrame = false;
  int m_triangles = 0;  // of the frame being drawn
  int m_trianglesLastFrame = 0;
  bool m_backendFailed = false;
  Image m_capture;
  bool m_captureReady = false;
};

// Shorthands for overlay code.
namespace Overlay {
void DrawTexture(Rect screenRect, std::shared_ptr<Texture> texture, Color color = Color::White());
// Covers the whole screen (a white fade: DrawFullScreen(nullptr, {1, 1, 1, alpha})).
void DrawFullScreen(std::shared_ptr<Texture> texture, Color color = Color::White());
}  // namespace Overlay

}  // namespace engine
