// The SDL renderer that frames are drawn with. A window run draws into its window;
// a headless run draws into an offscreen target of the screen's size and reads it
// back for screenshots. Headless prefers SDL's offscreen video driver with an
// OpenGL ES / OpenGL renderer (Mesa) and falls back to the software renderer.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/image/image.h"
#include "engine/render/gpu_context.h"

// GL entry points use the system's GL calling convention (only 32-bit Windows differs).
#if defined(_WIN32) && !defined(_WIN64)
#define GLAPIENTRY_TOYCAR __stdcall
#else
#define GLAPIENTRY_TOYCAR
#endif

namespace engine {

class RenderBackend final {
 public:
  static std::unique_ptr<RenderBackend> CreateHeadless(int width, int height);
  static std::unique_ptr<RenderBackend> CreateForWindow(SDL_Window* window);
  ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  SDL_Renderer* renderer() const { return m_renderer; }
  SDL_Window* window() const { return m_window; }
  const std::shared_ptr<GpuContext>& context() const { return m_context; }
  // "opengles2", "opengl", "software", ...
  const std::string& name() const { return m_name; }
  bool headless() const { return m_headless; }

  // Makes the frame's target current, sized width x height (headless may resize), and
  // clears it to black unless the caller clears it itself (a camera's solid colour).
  bool BeginFrame(int width, int height, bool clear);
  // The pixels of the frame drawn so far, top row first.
  bool ReadPixels(Image& out);
  // Shows the frame in the window. Headless, waits until the frame is drawn, as showing
  // it would: frames that nobody waits for pile up in the driver, with their memory.
  void Present();

 private:
  RenderBackend() = default;
  bool MakeTarget(int width, int height);
  void Destroy();
  // The GL renderers' own read of the offscreen target, straight into the image; false
  // when there is none or it failed.
  void FindGlRead();
  bool ReadTargetWithGl(Image& out);

  using GlReadPixels = void(GLAPIENTRY_TOYCAR*)(int x, int y, int width, int height, unsigned format, unsigned type,
                                               void* pixels);
  using GlGetError = unsigned(GLAPIENTRY_TOYCAR*)();
  using GlPixelStorei = void(GLAPIENTRY_TOYCAR*)(unsigned name, int value);
  GlReadPixels m_glReadPixels = nullptr;
  GlGetError m_glGetError = nullptr;
  GlPixelStorei m_glPixelStorei = nullptr;  // desktop GL only: its pack row length
  using GlFinish = void(GLAPIENTRY_TOYCAR*)();
  GlFinish m_glFinish = nullptr;

  bool m_headless = true;
  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;   // software fallback: drawn straight into this
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_target = nullptr;    // GPU headless target
  int m_width = 0, m_height = 0;
  std::string m_name;
  std::shared_ptr<GpuContext> m_context = std::make_shared<GpuContext>();
};

}  // namespace engine
