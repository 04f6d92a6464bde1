// Small scenes for drawing tests: a camera and solid-coloured sprites made in code.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace test {

// The size is half the visible height, so the default of 5 shows 10 units from top to bottom. The
// default place, 10 units back, has objects at z = 0 in front of it.
inline engine::Camera* AddCamera(float size = 5, engine::Vec3 at = {0, 0, -10}) {
  engine::GameObject* o = engine::GameObject::Create("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetPosition(at);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographicSize = size;
  camera->backgroundColor = {0, 0, 0, 1};
  return camera;
}

// The sprite covers the whole texture. The default side of 100 pixels makes it 1x1 unit, which the
// frame numbers in the visibility tests rely on.
inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color32 color, int side = 100) {
  auto texture = std::make_shared<engine::Texture>(side, side);
  for (auto& p : texture->pixels()) p = color;
  return engine::Sprite::Create(texture, {0, 0, static_cast<float>(side), static_cast<float>(side)});
}

// Returns the renderer, not the object; callers reach the object through gameObject().
inline engine::SpriteRenderer* AddSprite(const char* name, std::shared_ptr<engine::Sprite> sprite,
                                         engine::Vec3 at = {}) {
  engine::GameObject* o = engine::GameObject::Create(name);
  o->transform().SetPosition(at);
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  return r;
}

}  // namespace test
