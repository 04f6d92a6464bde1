// Painting with the finger into the texture of the car body. The body is a flat quad
// showing one texture whose transparent pixels are the outside of the car; the painter
// stamps its brush into a byte copy of that texture where finger 0 touches, joins fast
// moves with lines of stamps, and uploads the changed part at most once per frame.
//
// Tools: a round pencil, a textured brush, a spray with a small jitter, a scatter that
// throws shaded or sub-coloured stamps around the finger, and a sticker stamp. Each
// tool but the sticker has a looping sound and a particle effect while the finger moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/input/touch.h"
#include "engine/particles/particle_system.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/texture.h"
#include "game/paint/draw_mode.h"
#include "game/paint/paint_canvas.h"

namespace engine {
class Registry;
}

namespace game {

class AreaPaint final : public engine::Behaviour {
 public:
  // Every saved car keeps its painted body as a picture of this size, which only a paint
  // texture of the same size can show and paint on again.
  static constexpr int kBodyPictureWidth = 640;
  static constexpr int kBodyPictureHeight = 320;
  // "" when the paint texture has the size of a body picture, else what is wrong.
  std::string PaintTextureFault() const;

  // Designer fields.
  int layerMask_ = engine::Physics::kDefaultRaycastLayers;  // what the touch ray may hit: the paint quad
  engine::Color32 paintColor_{255, 0, 0, 255};
  std::shared_ptr<engine::Texture> paintTex_;  // the body picture; replaced when a car is loaded
  bool canParticle_ = true;
  bool canAudio_ = true;
  int brushSize_ = 5;  // pencil radius; also the line threshold and stamp spacing of every tool

  // Set while a decoration is dragged: touches then belong to the drag.
  bool m_IsPause = false;

  DrawMode GetDrawMode() const { return m_DrawMode; }
  // Stop silences the tool sound and stops its effect.
  void SetDrawMode(DrawMode mode);
  bool CanPaint() const { return !m_IsPause && m_DrawMode != DrawMode::Stop; }
  void Pause() { m_IsPause = true; }
  void Resume() { m_IsPause = false; }

  // Gives the object the material and the quad (100 texture pixels per world unit) that
  // show _PaintTex, and the same quad to its mesh collider for the touch rays.
  void CreatePaint();
  std::shared_ptr<engine::Texture> GetPaintTexture() const { return paintTex_; }
  // Brings the texture up to date with what was painted this frame (it is otherwise
  // uploaded after all updates): for a save made in the middle of a frame.
  void FlushPaint() { Upload(); }
  void SetPaintTexture(std::shared_ptr<engine::Texture> tex);
  // Copies tex's pixels into _PaintTex and takes _PaintTex as the new working copy.
  void ReadPaintTex(const std::shared_ptr<engine::Texture>& tex);

  void SetColor(engine::Color32 color);
  // The main colour, and the sub-colours that a scatter tool with custom colours throws.
  void SetColor(engine::Color32 mainColor, std::vector<engine::Color32> subColors);
  // Without a template, the effect of the current tool from "Area Paint/".
  void SetParticle(std::shared_ptr<engine::Prefab> particlePrefab = nullptr);
  // Without a clip, the loop of the current tool from "Area Paint/".
  void SetAudio(std::shared_ptr<engine::AudioClip> audioClip = nullptr);

  void UsePencil();
  void UsePencil(int brushSize);
  void UsePencil(engine::Color32 color, int brushSize, std::shared_ptr<engine::Prefab> particlePrefab = nullptr,
                 std::shared_ptr<engine::AudioClip> audioClip = nullptr);
  void UseBrush(const std::shared_ptr<engine::Texture>& tex);
  void UseBrush(const std::shared_ptr<engine::Texture>& tex, engine::Color32 color,
                std::shared_ptr<engine::Prefab> particlePrefab = nullptr,
                std::shared_ptr<engine::AudioClip> audioClip = nullptr);
  void UseSpray(const std::shared_ptr<engine::Texture>& tex);
  void UseSpray(const std::shared_ptr<engine::Texture>& tex, engine::Color32 color,
                std::shared_ptr<engine::Prefab> particlePrefab = nullptr,
                std::shared_ptr<engine::AudioClip> audioClip = nullptr);
  void UseScatter(const std::shared_ptr<engine::Texture>& tex, std::shared_ptr<engine::Prefab> particlePrefab = nullptr,
                  std::shared_ptr<engine::AudioClip> audioClip = nullptr);
  void UseScatter(const std::shared_ptr<engine::Texture>& tex, std::vector<engine::Color32> colors,
                  std::shared_ptr<engine::Prefab> particlePrefab = nullptr,
                  std::shared_ptr<engine::AudioClip> audioClip = nullptr);
  // The sticker picture becomes the brush, in its own colours; with autoPaster off,
  // touches print nothing and only Paster() does.
  void UsePaster(const std::shared_ptr<engine::Texture>& tex, bool autoPaster = true);
  // Prints the sticker centred on the body point under the world position `pos`.
  // `delay` is accepted and not used.
  void Paster(engine::Vec3 pos, float delay = 0);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Run-time state.
  DrawMode m_DrawMode = DrawMode::Pencil;
  PaintCanvas m_Canvas;  // the working copy and the brush
  bool m_CanCustomColors = false;
  std::vector<engine::Color32> m_CustomColors;
  engine::Touch m_Touch;
  engine::RaycastHit m_Hit;
  engine::Vec2 m_UVPos, m_LastUVPos;  // texture pixels
  bool m_HitOutside = false;          // the last move sample was off the body
  bool m_NeedUpdate = false;          // the copy changed since the last upload
  bool m_AutoPaster = true;
  float m_LastDrawTime = 0;           // of the last spray or scatter stamp
  engine::Vec2 m_LastDrawPos;
  engine::WeakRef<engine::GameObject> m_ParticleGO;
  engine::WeakRef<engine::ParticleSystem> m_ParticlePS;
  float m_ParticleStartRate = 0;
  engine::WeakRef<engine::GameObject> m_AudioGO;
  engine::WeakRef<engine::AudioSource> m_AudioSource;

 private:
  void HandleTouch();
  // The nearest hit of the ray through a screen point on the masked layers.
  bool HitBody(engine::Vec3 screenPoint);
  engine::Vec2 HitPixels() const;
  void ReadBrushTex(const std::shared_ptr<engine::Texture>& tex);
  void ApplyColorToBrush(engine::Color32 color) { m_Canvas.ApplyColorToBrush(color); }
  void StopEffects();
  void PlayEffects();
  void PlainStamp(int px, int py);
  void SprayStamp(int px, int py);
  void ScatterStamp(int px, int py);
  // The stamp of the current tool at (x, y) for lines and moves; none for the sticker.
  void ToolStamp(int px, int py);
  void Upload();
  engine::Sequence IE_RateChange(float rate);
};

void RegisterAreaPaint(engine::Registry& r);

}  // namespace game
