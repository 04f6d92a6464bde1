/*
 * Turns a car's body entering or leaving one trigger column into a splash on the water of the
 * column's direct parent, which Start looks up once; until then, or without such water, contacts
 * do nothing.
 */
#include "game/props/water_detector.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/props/water.h"

namespace game {

void WaterDetector::Start() {
  m_Transform = &transform();
  engine::Transform* parent = transform().parent();
  m_Water = parent ? parent->gameObject()->GetComponent<Water>() : nullptr;
}

void WaterDetector::OnTriggerEnter2D(engine::Collider2D* other) { SplashBy(other); }
void WaterDetector::OnTriggerExit2D(engine::Collider2D* other) { SplashBy(other); }

void WaterDetector::SplashBy(engine::Collider2D* other) {
  if (!other || !m_Water || !m_Transform) return;
  engine::GameObject* object = other->gameObject();
  auto* body = object->GetComponent<engine::Rigidbody2D>();
  if (!body || !object->CompareTag("Car")) return;
  // The column's local x is already in the water's own coordinates, so it needs no conversion.
  m_Water->Splash(m_Transform->localPosition().x, body->velocity());
}

void RegisterWaterDetector(engine::Registry& r) {
  r.Register<WaterDetector>("WaterDetector").State("m_Water", &WaterDetector::m_Water);
}

}  // namespace game
