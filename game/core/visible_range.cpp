/*
 * Detaches a range from its prop at start, then lets the renderer's visibility reports switch the
 * prop and mark the range's name. Start must read the parent before moving the range under the
 * shared root, and it sets the first state itself because reports that arrive earlier are ignored.
 */
#include "game/core/visible_range.h"

#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace game {

using engine::GameObject;

namespace {
engine::WeakRef<GameObject>& VisibleRootObject() {
  static engine::WeakRef<GameObject> root;
  return root;
}
}  // namespace

engine::Transform* VisibleRange::VisibleRoot() {
  // The reference is weak, so once the old root is destroyed the next call makes a new one.
  if (!VisibleRootObject()) VisibleRootObject() = GameObject::Create("Visible Root");
  return &VisibleRootObject()->transform();
}

bool VisibleRange::RendererVisible() const {
  auto* renderer = gameObject()->GetComponent<engine::Renderer>();
  // No renderer counts as unseen.
  return renderer && renderer->isVisible();
}

void VisibleRange::Rename(bool visible) {
  // Built from the start name each time, so prefixes do not pile up.
  gameObject()->SetName((visible ? "( 0 0 )   " : "( -  - )   ") + m_StartName);
}

void VisibleRange::Start() {
  m_StartName = gameObject()->name();
  engine::Transform* root = VisibleRoot();
  // The object toggled is always the prop the range belongs to.
  if (target_) target_ = gameObject()->parent();
  // Out from under the prop, so that switching the prop off leaves the range on.
  gameObject()->transform().SetParent(root, true);
  const bool visible = RendererVisible();
  if (!visible)
    if (GameObject* target = target_.Get()) target->SetActive(false);
  Rename(visible);
  m_Started = true;
}

void VisibleRange::OnBecameVisible() {
  if (!m_Started) return;
  if (GameObject* target = target_.Get()) target->SetActive(true);
  Rename(true);
}

void VisibleRange::OnBecameInvisible() {
  if (!m_Started) return;
  if (GameObject* target = target_.Get()) target->SetActive(false);
  Rename(false);
}

void RegisterVisibleRange(engine::Registry& r) {
  r.Register<VisibleRange>("VisibleRange").Field("_Target", &VisibleRange::target_).State("m_StartName", &VisibleRange::m_StartName);
}

}  // namespace game
