#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace engine {

// ---------------------------------------------------------------- renderers

void Renderer::Awake() { RenderSystem::Get().Register(*this); }

void Renderer::OnDestroy() {
  if (auto* system = Engine::Current().GetSubsystem<RenderSystem>()) system->Unregister(*this);
}

// ---------------------------------------------------------------- system

RenderSystem& RenderSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<RenderSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<RenderSystem>());
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
  m_imgui.reset();  // before the renderer it draws with
  m_backend.reset();
}

bool RenderSystem::AttachWindow(SDL_Window* window) {
  m_imgui.reset();
  m_backend = RenderBackend::CreateForWindow(window);
  m_backendFailed = !m_backend;
  return m_backend != nullptr;
}

bool RenderSystem::EnsureBackend() {
  if (m_backend) return true;
  if (m_backendFailed) return false;
  m_backend = RenderBackend::CreateHeadless(Screen::width(), Screen::height());
  m_backendFailed = !m_backend;
  if (m_backend) Log::Info("Headless drawing with the " + m_backend->name() + " renderer");
  return m_backend != nullptr;
}

bool RenderSystem::EnableImGui() {
  if (m_imgui) return true;
  if (!EnsureBackend()) return false;
  m_imgui = std::make_unique<ImGuiLayer>(m_backend->window(), m_backend->renderer());
  return true;
}

void RenderSystem::Register(Renderer& renderer) {
  if (std::find(m_renderers.begin(), m_renderers.end(), &renderer) != m_renderers.end()) return;
  renderer.m_serial = ++m_lastSerial;
  m_renderers.push_back(&renderer);
}

void RenderSystem::Unregister(Renderer& renderer) {
  m_renderers.erase(std::remove(m_renderers.begin(), m_renderers.end(), &renderer), m_renderers.end());
}

void RenderSystem::Register(ParallaxLayer& layer) {
  if (std::find(m_layers.begin(), m_layers.end(), &layer) == m_layers.end()) m_layers.push_back(&layer);
}

void RenderSystem::Unregister(ParallaxLayer& layer) {
  m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), &layer), m_layers.end());
}

bool RenderSystem::TakeCapture(Image& frame) {
  if (!m_captureReady) return false;
  m_captureReady = false;
  std::swap(frame, m_capture);
  return true;
}

void RenderSystem::DrawScreenTexture(Rect screenRect, std::shared_ptr<Texture> texture, Color color) {
  m_quads.push_back({screenRect, std::move(texture), color});
}

namespace {

// Asked of every renderer of the list every frame. A renderer on the list is alive: it leaves
// the list in OnDestroy, before it is let go, and objects on the list are in a scene.
bool Drawable(const Renderer& r) {
  const GameObject* o = r.gameObject();
  return r.enabled() && o->activeInHierarchy() && o->scene() && r.HasContent();
}

void TellBehaviours(Renderer& r, bool visible) {
  std::vector<WeakRef<Behaviour>> receivers;
  for (auto& c : r.gameObject()->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) receivers.emplace_back(b);
  for (auto& receiver : receivers) {
    if (!receiver) continue;
    if (visible)
      receiver->OnBecameVisible();
    else
      receiver->OnBecameInvisible();
  }
}

}  // namespace

void RenderSystem::Visibility() {
  // Every camera has moved by now; background layers follow before anything is seen.
  for (ParallaxLayer* layer : m_layers) layer->Place();
  m_looking.clear();
  for (Camera* c : Camera::allCameras()) m_looking.push_back({c, c->Sight()});
  // Sets a renderer's visibility for this frame; true when it changed on an object that is
  // switched on, whose behaviours are then told (a switched-off one keeps its state quietly).
  auto updateVisible = [this](Renderer& r) {
    bool visible = false;
    if (Drawable(r)) {
      const Bounds b = r.bounds();
      const int layer = r.gameObject()->layer();
      for (const Looking& c : m_looking)
        if (c.camera->DrawsLayer(layer) && c.camera->IsAlive() && c.sight.Sees(b)) {
          visible = true;
          break;
        }
    }
    if (visible == r.m_isVisible) return false;
    r.m_isVisible = visible;
    return r.gameObject()->activeInHierarchy();
  };
  // Most frames change nobody's visibility: the list itself is walked. The callbacks of a change
  // may switch objects on or off, create or destroy renderers, and what they switch on is seen in
  // this same pass: from the first change on, the rest is walked as a copy by weak reference.
  for (size_t i = 0; i < m_renderers.size(); ++i) {
    Renderer* changed = m_renderers[i];
    if (!updateVisible(*changed)) continue;
    std::vector<WeakRef<Renderer>> rest(m_renderers.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_renderers.end());
    TellBehaviours(*changed, changed->m_isVisible);
    for (auto& ref : rest)
      if (Renderer* r = ref.Get(); r && updateVisible(*r)) TellBehaviours(*r, r->m_isVisible);
    return;
  }
}

bool RenderSystem::FrameNeedsDrawing() const {
  if (m_backend && !m_backend->headless()) return true;
  return drawEveryFrame || m_captureRequested || !Engine::Current().headless;
}

namespace {

// Cameras cover the whole screen: a first camera that clears to its colour clears the frame.
bool FirstCameraClears() {
  const auto& cameras = Camera::allCameras();
  if (cameras.empty()) return false;
  const CameraClearFlags flags = cameras.front()->clearFlags;
  return flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
}

}  // namespace

void RenderSystem::Draw() {
  m_drawing = FrameNeedsDrawing() && EnsureBackend() &&
              m_backend->BeginFrame(Screen::width(), Screen::height(), /*clear=*/!FirstCameraClears());
  m_triangles = 0;
  if (m_drawing) DrawCameras();
  if (m_imgui) m_imgui->BeginFrame(Screen::width(), Screen::height(), Engine::Current().time.unscaledDeltaTime);
}

void RenderSystem::DrawCameras() {
  SDL_Renderer* sdl = m_backend->renderer();
  DrawList list(sdl, m_backend->context());
  list.pointSampleTexelExact = m_backend->headless();
  struct Item {
    const Renderer* renderer;
    int layer;
    int order;
    float distance;
    uint64_t serial;
  };
  std::vector<Item> items;
  bool first = true;
  for (Camera* camera : Camera::allCameras()) {
    if (camera->clearFlags == CameraClearFlags::SolidColor || camera->clearFlags == CameraClearFlags::Skybox) {
      SDL_Color bg = ToSdlColor(uncoveredColor.value_or(camera->backgroundColor));
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
      // Cameras cover the whole screen: the first one's clear is the frame's clear.
      if (first)
        SDL_RenderClear(sdl);
      else
        SDL_RenderFillRect(sdl, nullptr);
    }
    first = false;
    CameraView view = camera->View();
    items.clear();
    for (Renderer* r : m_renderers) {
      if (!Drawable(*r) || !camera->DrawsLayer(r->gameObject()->layer())) continue;
      Bounds b = r->bounds();
      if (!camera->Sees(b)) continue;
      items.push_back({r, SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder,
                       view.ToLocal(r->transform().position()).z, r->m_serial});
    }
    // Sorting layer, then order in layer, then the farther first, then age.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.serial < b.serial;
    });
    for (const Item& item : items) item.renderer->Submit(list, view);
    list.Flush();
  }
  m_triangles += list.trianglesDrawn();
}

void RenderSystem::DrawScreenQuads() {
  SDL_Renderer* sdl = m_backend->renderer();
  DrawList list(sdl, m_backend->context());
  for (auto& q : m_quads) {
    SDL_Texture* gpu = q.texture ? q.texture->GpuTexture(m_backend->context()) : nullptr;
    SDL_Color c = ToSdlColor(q.color);
    const Rect& r = q.rect;
    // Screen rects run from the top, textures from the bottom.
    const float vTop = GpuV(1), vBottom = GpuV(0);
    SDL_Vertex v[4] = {{{r.x, r.y}, c, {0, vTop}},
                       {{r.xMax(), r.y}, c, {1, vTop}},
                       {{r.xMax(), r.yMax()}, c, {1, vBottom}},
                       {{r.x, r.yMax()}, c, {0, vBottom}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    list.Add(gpu, v, kQuad);
  }
  list.Flush();
  m_triangles += list.trianglesDrawn();
}

void RenderSystem::Overlay() {
  if (m_drawing) DrawScreenQuads();
  m_quads.clear();
  if (m_imgui) m_imgui->EndFrame(m_drawing);
}

void RenderSystem::EndFrame() {
  m_drewLastFrame = m_drawing;
  if (!m_drawing) return;
  m_drawing = false;
  m_trianglesLastFrame = m_triangles;
  if (m_captureRequested) {
    m_captureRequested = false;
    m_captureReady = m_backend->ReadPixels(m_capture);
  }
  m_backend->Present();
}

namespace Overlay {

void DrawTexture(Rect screenRect, std::shared_ptr<Texture> texture, Color color) {
  RenderSystem::Get().DrawScreenTexture(screenRect, std::move(texture), color);
}

void DrawFullScreen(std::shared_ptr<Texture> texture, Color color) {
  DrawTexture({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, std::move(texture),
              color);
}

}  // namespace Overlay
}  // namespace engine
