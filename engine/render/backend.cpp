#include "engine/render/backend.h"

#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver's device probe keeps allocations for the life of the process; the
// checked build's leak checker is told to ignore what is allocated while it loads.
#define TOYCAR_DRIVER_ALLOCATIONS_PERSIST __lsan::ScopedDisabler persistentDriverAllocations
#else
#define TOYCAR_DRIVER_ALLOCATIONS_PERSIST
#endif

namespace engine {

namespace {

int RenderDriverIndex(const char* wanted) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, wanted) == 0) return i;
  }
  return -1;
}

// The offscreen driver gives an EGL context without a display; keep a driver the user chose.
bool InitHeadlessVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  Log::Info(std::string("Headless drawing without a video driver (") + SDL_GetError() + ")");
  return false;
}

// One hidden window serves every headless renderer of the process. Destroying the last
// GL window unloads the GL driver, which does not free what it allocated.
SDL_Window* HeadlessWindow(int width, int height) {
  static SDL_Window* window = nullptr;
  TOYCAR_DRIVER_ALLOCATIONS_PERSIST;
  if (!window) window = SDL_CreateWindow("Toy Car Studio", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  return window;
}

}  // namespace

std::unique_ptr<RenderBackend> RenderBackend::CreateHeadless(int width, int height) {
  std::unique_ptr<RenderBackend> b(new RenderBackend());
  b->m_headless = true;
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  bool wantSoftware = forced && SDL_strcmp(forced, "software") == 0;
  if (!wantSoftware && InitHeadlessVideo()) {
    b->m_window = HeadlessWindow(width, height);
    if (b->m_window) {
      std::vector<int> tries;
      if (forced) tries.push_back(RenderDriverIndex(forced));
      // Desktop GL first: a window on the desktop gets it too, and Mesa's software
      // rasteriser draws it about 8 % faster than GLES2.
      for (const char* name : {"opengl", "opengles2"}) tries.push_back(RenderDriverIndex(name));
      TOYCAR_DRIVER_ALLOCATIONS_PERSIST;
      for (int index : tries) {
        if (index < 0) continue;
        b->m_renderer = SDL_CreateRenderer(b->m_window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (b->m_renderer) break;
      }
      if (!b->m_renderer) b->m_window = nullptr;
    }
  }
  if (!b->m_renderer) {
    b->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->m_surface) b->m_renderer = SDL_CreateSoftwareRenderer(b->m_surface);
  }
  if (!b->m_renderer) {
    Log::Error(std::string("No renderer for headless drawing: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(b->m_renderer, &info);
  b->m_name = info.name;
  b->m_context->renderer = b->m_renderer;
  if (!b->MakeTarget(width, height)) return nullptr;
  b->FindGlRead();
  return b;
}

void RenderBackend::FindGlRead() {
  if (m_surface || (m_name != "opengles2" && m_name != "opengl")) return;
  m_glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  m_glReadPixels = reinterpret_cast<GlReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  m_glGetError = reinterpret_cast<GlGetError>(SDL_GL_GetProcAddress("glGetError"));
  if (m_name == "opengl") m_glPixelStorei = reinterpret_cast<GlPixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
  if (!m_glGetError || (m_name == "opengl" && !m_glPixelStorei)) m_glReadPixels = nullptr;
}

bool RenderBackend::ReadTargetWithGl(Image& out) {
  constexpr unsigned kRgba = 0x1908, kUnsignedByte = 0x1401, kPackRowLength = 0x0D02;
  if (!m_glReadPixels || !m_target) return false;
  // What SDL still holds queued is drawn first. The target's framebuffer stays bound from
  // BeginFrame; its rows run from the top, as SDL drew them.
  if (SDL_RenderFlush(m_renderer) != 0 || !SDL_GL_GetCurrentContext()) return false;
  int stale = 0;
  while (m_glGetError() != 0 && ++stale < 16) {  // errors left by others are not this read's
  }
  if (m_glPixelStorei) m_glPixelStorei(kPackRowLength, 0);  // SDL's own reads leave theirs set
  m_glReadPixels(0, 0, out.width, out.height, kRgba, kUnsignedByte, out.rgba.data());
  return m_glGetError() == 0;
}

std::unique_ptr<RenderBackend> RenderBackend::CreateForWindow(SDL_Window* window) {
  std::unique_ptr<RenderBackend> b(new RenderBackend());
  b->m_headless = false;
  b->m_window = window;
  b->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!b->m_renderer) b->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!b->m_renderer) {
    Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(b->m_renderer, &info);
  b->m_name = info.name;
  b->m_context->renderer = b->m_renderer;
  return b;
}

RenderBackend::~RenderBackend() { Destroy(); }

void RenderBackend::Destroy() {
  // The renderer frees every texture made with it; tell the textures first.
  m_context->renderer = nullptr;
  if (m_target) SDL_DestroyTexture(m_target);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  m_target = nullptr;
  m_renderer = nullptr;
  m_surface = nullptr;
  m_window = nullptr;
}

bool RenderBackend::MakeTarget(int width, int height) {
  m_width = width;
  m_height = height;
  if (m_surface) {
    if (m_surface->w == width && m_surface->h == height) return true;
    // A new surface means a new software renderer; textures follow the new context.
    m_context->renderer = nullptr;
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
    m_context = std::make_shared<GpuContext>();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    m_context->renderer = m_renderer;
    return m_renderer != nullptr;
  }
  if (m_target) SDL_DestroyTexture(m_target);
  m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!m_target) {
    Log::Error(std::string("No offscreen target: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool RenderBackend::BeginFrame(int width, int height, bool clear) {
  if (!m_renderer) return false;
  if (m_headless) {
    if ((width != m_width || height != m_height) && !MakeTarget(width, height)) return false;
    if (m_target) SDL_SetRenderTarget(m_renderer, m_target);
  }
  SDL_RenderSetViewport(m_renderer, nullptr);
  if (!clear) return true;
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  return true;
}

bool RenderBackend::ReadPixels(Image& out) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return false;
  if (m_headless) {
    w = m_width;
    h = m_height;
  }
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  // SDL's read goes through a scratch copy of the whole frame, several times slower.
  if (m_headless && ReadTargetWithGl(out)) return true;
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Warning(std::string("The frame could not be read back: ") + SDL_GetError());
    return false;
  }
  return true;
}

void RenderBackend::Present() {
  if (!m_renderer) return;
  if (!m_headless) {
    SDL_RenderPresent(m_renderer);
    return;
  }
  // The software fallback has drawn already; a GL target is drawn when the driver is done.
  if (m_glFinish && SDL_RenderFlush(m_renderer) == 0 && SDL_GL_GetCurrentContext()) m_glFinish();
}

}  // namespace engine

