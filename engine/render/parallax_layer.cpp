/*
 * Places a layer from two remembered start positions, its own and the main camera's, rather than
 * adding up steps, so repeated Place calls do not drift.
 */
#include "engine/render/parallax_layer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

void ParallaxLayer::OnEnable() {
  // Anchored where the scene was authored, before any camera has followed anything.
  if (!m_anchored) Anchor();
  RenderSystem::Get().Register(*this);
}

void ParallaxLayer::Anchor() {
  Camera* camera = Camera::main();
  if (!camera) return;
  m_anchored = true;
  m_start = transform().position();
  m_cameraStart = camera->transform().position();
}

void ParallaxLayer::OnDisable() {
  if (auto* system = Engine::Current().GetSubsystem<RenderSystem>()) system->Unregister(*this);
}

void ParallaxLayer::Place() {
  // Retries when no main camera existed at enabling; movement then counts from this moment.
  if (!m_anchored) Anchor();
  Camera* camera = Camera::main();
  if (!camera || !m_anchored) return;
  const Vec3 moved = camera->transform().position() - m_cameraStart;
  // With start x 3, factor 0.5 and the camera moved 10, x becomes 8.
  transform().SetPosition({m_start.x + moved.x * factor.x, m_start.y + moved.y * factor.y, m_start.z});
}

}  // namespace engine
