/*
 * Passes the engine's contact and visibility callbacks on to subscribers, or acts on them directly
 * by switching props and animators. The relays hold no logic beyond raising their events, while
 * VisibleRange and AutoAnimatorEnable first settle the current visibility in Start and then follow
 * the callbacks. The remaining helpers do a single job, such as moving a button, looking shaders
 * up again or setting the window size. RegisterRelayComponents ties the classes to their registry
 * names.
 */
#include "game/core/relays.h"

#include <SDL.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace game {

using engine::GameObject;

// Reuses an existing relay, so that subscribers asking separately for the same object share one
// set of events. A null object gives null.
Collider2DEvent* Collider2DEvent::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* relay = go->GetComponent<Collider2DEvent>()) return relay;
  return go->AddComponent<Collider2DEvent>();
}

// With no subscribers an event raises nothing; Raise skips empty lists anyway.
void Collider2DEvent::OnCollisionEnter2D(const engine::Collision2D& other) {
  // The relay's own object goes first, so one handler can serve several relays and still tell
  // which was hit.
  Event_ColliderEnter2D.Raise(gameObject(), other);
}
void Collider2DEvent::OnCollisionStay2D(const engine::Collision2D& other) {
  Event_ColliderStay2D.Raise(gameObject(), other);
}
void Collider2DEvent::OnCollisionExit2D(const engine::Collision2D& other) {
  Event_ColliderExit2D.Raise(gameObject(), other);
}
void Collider2DEvent::OnTriggerEnter2D(engine::Collider2D* other) { Event_TriggerEnter2D.Raise(gameObject(), other); }
void Collider2DEvent::OnTriggerStay2D(engine::Collider2D* other) { Event_TriggerStay2D.Raise(gameObject(), other); }
void Collider2DEvent::OnTriggerExit2D(engine::Collider2D* other) { Event_TriggerExit2D.Raise(gameObject(), other); }

VisibleEvent* VisibleEvent::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* relay = go->GetComponent<VisibleEvent>()) return relay;
  return go->AddComponent<VisibleEvent>();
}

// The enabled test is what lets OnApplicationQuit silence this relay by disabling it.
void VisibleEvent::OnBecameVisible() {
  if (enabled()) Event_BecameVisible.Raise();
}
void VisibleEvent::OnBecameInvisible() {
  if (enabled()) Event_BecameInvisible.Raise();
}

namespace {
// Held weakly: once the root object is destroyed the reference reads as empty, and the next
// VisibleRoot call makes a new one.
engine::WeakRef<GameObject>& VisibleRootObject() {
  static engine::WeakRef<GameObject> root;
  return root;
}
}  // namespace

engine::Transform* VisibleRange::VisibleRoot() {
  if (!VisibleRootObject()) VisibleRootObject() = GameObject::Create("Visible Root");
  return &VisibleRootObject()->transform();
}

bool VisibleRange::RendererVisible() const {
  auto* renderer = gameObject()->GetComponent<engine::Renderer>();
  return renderer && renderer->isVisible();
}

// Builds on the name saved in Start, not the current one, so the markers don't pile up: "Tree"
// alternates between "( 0 0 )   Tree" and "( -  - )   Tree".
void VisibleRange::Rename(bool visible) {
  gameObject()->SetName((visible ? "( 0 0 )   " : "( -  - )   ") + m_StartName);
}

// The order matters. The original name is saved before Rename changes it, and the parent is read
// before the move, after which it would be the shared root. An unset target_ stays unset, and then
// only the range's own name changes.
void VisibleRange::Start() {
  m_StartName = gameObject()->name();
  engine::Transform* root = VisibleRoot();
  // The object toggled is always the prop the range belongs to.
  if (target_) target_ = gameObject()->parent();
  // Out from under the prop, so that switching the prop off leaves the range on.
  gameObject()->transform().SetParent(root, true);
  // The prop may start out of view with no callback to say so, so its first state is set here.
  const bool visible = RendererVisible();
  if (!visible)
    if (GameObject* target = target_.Get()) target->SetActive(false);
  Rename(visible);
  m_Started = true;
}

void VisibleRange::OnBecameVisible() {
  // Before Start has run, the target is not yet settled and the name not yet saved, so early
  // reports are dropped; Start reads the visibility itself.
  if (!m_Started) return;
  if (GameObject* target = target_.Get()) target->SetActive(true);
  Rename(true);
}

void VisibleRange::OnBecameInvisible() {
  if (!m_Started) return;
  if (GameObject* target = target_.Get()) target->SetActive(false);
  Rename(false);
}

void AutoAnimatorEnable::Start() {
  m_Animator = gameObject()->GetComponent<engine::Animator>();
  // Added to an object already in view, it has missed the becoming-visible it waits for.
  auto* renderer = gameObject()->GetComponent<engine::Renderer>();
  // An object without a renderer counts as out of view, so its animator is switched off.
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(renderer && renderer->isVisible());
}

void AutoAnimatorEnable::OnBecameVisible() {
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(true);
}

void AutoAnimatorEnable::OnBecameInvisible() {
  if (auto* animator = m_Animator.Get()) animator->SetEnabled(false);
}

// Works on the local position: a Rate button at (10, 20, 0) moves to (-3.5, 20, 0). None and
// unknown kinds leave the object where it is.
void Detection::Adapter(GameObject* go, DeviceType type) {
  if (!go) return;
  float x = 0;
  switch (type) {
    case DeviceType::Home: x = 50; break;
    case DeviceType::Ad: x = -170; break;
    case DeviceType::AdClose: x = -432.3f; break;
    case DeviceType::Rate: x = -3.5f; break;
    default: return;
  }
  engine::Vec3 p = go->transform().localPosition();
  p.x = x;
  go->transform().SetLocalPosition(p);
}

void ApplyCustomShader::Start() {
  m_Materials.clear();
  m_Shaders.clear();
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
    if (renderer->material) m_Materials.push_back(renderer->material);
  // Each material gets an entry, an empty string if it has no shader, so that index i means the
  // same material in both lists.
  for (auto& material : m_Materials) m_Shaders.push_back(material->shader ? material->shader->name : std::string());
  // When no shader is found under the name, the material keeps the one it has.
  for (size_t i = 0; i < m_Materials.size(); ++i)
    if (auto shader = engine::Shader::Find(m_Shaders[i])) m_Materials[i]->shader = shader;
}

// Fullscreen is left first, because a fullscreen SDL window follows the display mode and not the
// requested size. Without a window only the engine's screen size is set.
void ShowResolution::Awake() {
  constexpr int kWidth = 1920, kHeight = 886;
  if (SDL_Window* window = engine::PlatformSystem::Get().window()) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, kWidth, kHeight);
  } else {
    engine::Screen::SetSize(kWidth, kHeight);
  }
}

void RegisterRelayComponents() {
  auto& r = engine::Registry::Instance();
  r.Register<Collider2DEvent>("Collider2DEvent");
  r.Register<VisibleEvent>("VisibleEvent");
  // The registry names differ from the C++ ones here: "_Target" fills target_.
  r.Register<VisibleRange>("VisibleRange").Field("_Target", &VisibleRange::target_).State("m_StartName", &VisibleRange::m_StartName);
  r.Register<AutoAnimatorEnable>("AutoAnimatorEnable");
  // These numbers must stay equal to the DeviceType values.
  r.Register<Detection>("Detection")
      .Enum("m_DeviceType", &Detection::m_DeviceType, {{"None", 0}, {"Home", 1}, {"Ad", 2}, {"AdClose", 3}, {"Rate", 4}});
  r.Register<ApplyCustomShader>("ApplyCustomShader");
  r.Register<ShowResolution>("ShowResolution");
  r.Register<ParticleDepth>("ParticleDepth");
  r.Register<HideAndroidButtons>("HideAndroidButtons");
}

}  // namespace game
