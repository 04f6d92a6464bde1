/*
 * Turns the samples of one finger into stamps on m_Canvas and shows them through the paint
 * texture. A touch goes from a screen point through a physics ray to a texture pixel, then to the
 * stamp of the current tool. m_UVPos and m_LastUVPos carry the stroke from frame to frame, so that
 * a gap between two samples can be filled. Stamps only set m_NeedUpdate, and the upload after all
 * updates clears it. The tool methods share one order: mode first, then effect and sound, then
 * brush, then colour.
 */
#include "game/paint/area_paint.h"

#include <typeinfo>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/paint/color32_codec.h"
#include "game/paint/paint_line.h"

namespace game {

namespace {

// A null name means the mode has no effect of its own; SetParticle then leaves the tool without
// one.
const char* ParticleName(DrawMode mode) {
  switch (mode) {
    case DrawMode::Pencil: return "Area Paint/PencilParticle";
    case DrawMode::Brush: return "Area Paint/BrushParticle";
    case DrawMode::Spray: return "Area Paint/SprayParticle";
    case DrawMode::Scatter: return "Area Paint/ScatterParticle";
    default: return nullptr;
  }
}

const char* ClipName(DrawMode mode) {
  switch (mode) {
    case DrawMode::Pencil: return "Area Paint/pencil";
    case DrawMode::Brush: return "Area Paint/brush";
    case DrawMode::Spray:
    case DrawMode::Scatter: return "Area Paint/spray";
    default: return nullptr;
  }
}

// Reuses a component that is already there, so CreatePaint can run again for another texture
// without piling up renderers and colliders.
template <typename T>
T* Ensure(engine::GameObject* object) {
  if (auto* c = object->GetComponent<T>()) return c;
  return object->AddComponent<T>();
}

}  // namespace

// ---------------------------------------------------------------- surface

std::string AreaPaint::PaintTextureFault() const {
  // A missing texture is no fault here, since CreatePaint and ReadPaintTex warn about it at run
  // time.
  if (!paintTex_) return {};
  if (paintTex_->width() == kBodyPictureWidth && paintTex_->height() == kBodyPictureHeight) return {};
  return "the paint texture \"" + paintTex_->name + "\" is " + std::to_string(paintTex_->width()) + " x " +
         std::to_string(paintTex_->height()) + " pixels; a saved body picture is " + std::to_string(kBodyPictureWidth) +
         " x " + std::to_string(kBodyPictureHeight);
}

// Runs at the start and again for each texture set later: the components stay, while the material
// and mesh are built anew because the quad's size follows the texture.
void AreaPaint::CreatePaint() {
  if (!paintTex_) {
    engine::Log::Warning("AreaPaint on \"" + gameObject()->name() + "\" has no paint texture");
    return;
  }
  // Alpha-blended, so the transparent outside of the body shows what lies behind it.
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  material->name = "Area Paint";
  material->mainTexture = paintTex_;
  Ensure<engine::MeshRenderer>(gameObject())->material = material;

  // At 0.01 units per pixel a 640 x 320 texture gives a quad of 6.4 x 3.2, reaching from -3.2 to
  // 3.2 and from -1.6 to 1.6 around the object's origin.
  const float w = paintTex_->width() * 0.01f, h = paintTex_->height() * 0.01f;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Mesh Filter";
  mesh->vertices = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
  // Listed in the order of the vertices, with (0, 0) at the lower left. HitPixels relies on this
  // layout: a changed corner would put the paint somewhere other than under the finger.
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  Ensure<engine::MeshFilter>(gameObject())->mesh = mesh;
  Ensure<engine::MeshCollider>(gameObject())->sharedMesh = mesh;
}

void AreaPaint::SetPaintTexture(std::shared_ptr<engine::Texture> tex) {
  // Must come first, because both calls below work on paintTex_. ReadPaintTex then finds tex equal
  // to it and skips the pixel copy.
  paintTex_ = tex;
  CreatePaint();
  ReadPaintTex(tex);
}

void AreaPaint::ReadPaintTex(const std::shared_ptr<engine::Texture>& tex) {
  if (!paintTex_) {
    engine::Log::Warning("AreaPaint on \"" + gameObject()->name() + "\" has no paint texture to read into");
    return;
  }
  // A stamp still waiting belongs to the picture painted until now, not to the one read.
  m_Canvas.Upload();
  if (!tex) {
    engine::Log::Warning("AreaPaint on \"" + gameObject()->name() + "\": no texture to read; the paint texture stays");
  } else if (tex != paintTex_) {
    paintTex_->SetPixels32(tex->GetPixels32());  // logs and keeps the paint texture on a size mismatch
  }
  paintTex_->Apply();
  m_Canvas.PaintOn(paintTex_);
  // The waiting stamps went out above and the new working copy matches its texture, so nothing is
  // left for LateUpdate.
  m_NeedUpdate = false;
}

// ---------------------------------------------------------------- tools

void AreaPaint::SetDrawMode(DrawMode mode) {
  // Needed here because CanPaint is false in Stop mode: HandleTouch then returns before it reaches
  // its own StopEffects, and a running loop would play on.
  if (mode == DrawMode::Stop) StopEffects();
  m_DrawMode = mode;
}

void AreaPaint::SetColor(engine::Color32 color) {
  // The colour goes to three places: the living effect, paintColor_ for tools and effects chosen
  // later, and the brush in use.
  if (auto* ps = m_ParticlePS.Get()) ps->startColor = engine::ToColor(color);
  paintColor_ = color;
  ApplyColorToBrush(color);
}

void AreaPaint::SetColor(engine::Color32 mainColor, std::vector<engine::Color32> subColors) {
  if (auto* ps = m_ParticlePS.Get()) ps->startColor = engine::ToColor(mainColor);
  paintColor_ = mainColor;
  // Kept whatever the current tool is, but ScatterStamp reads the list only while
  // m_CanCustomColors is set. An empty list drops the earlier sub-colours.
  m_CustomColors = std::move(subColors);
  ApplyColorToBrush(mainColor);
}

void AreaPaint::SetParticle(std::shared_ptr<engine::Prefab> particlePrefab) {
  // The old effect goes before a new one is sought, and both references are cleared, so each early
  // return below leaves the tool without an effect instead of with the last tool's.
  if (auto* old = m_ParticleGO.Get()) engine::DestroyImmediate(old);
  m_ParticleGO = nullptr;
  m_ParticlePS = nullptr;
  if (!particlePrefab) {
    const char* name = ParticleName(m_DrawMode);
    if (!name) return;
    // An effect is optional content: a tool without one simply shows none.
    std::string error;
    particlePrefab =
        std::dynamic_pointer_cast<engine::Prefab>(engine::Resources::Load(typeid(engine::Prefab), name, error));
  }
  if (!particlePrefab || !particlePrefab->root) return;
  engine::GameObject* effect = engine::Instantiate(*particlePrefab, gameObject());
  if (!effect) return;
  m_ParticleGO = effect;
  auto* ps = effect->GetComponentInChildren<engine::ParticleSystem>();
  if (!ps) {
    engine::Log::Warning("AreaPaint: the effect \"" + particlePrefab->name + "\" has no particle system");
    return;
  }
  m_ParticlePS = ps;
  ps->Stop();
  ps->startColor = engine::ToColor(paintColor_);
  // The template's own rate is kept before it is zeroed, as IE_RateChange scales it later. At rate
  // 0 the new effect emits nothing until the finger moves.
  m_ParticleStartRate = ps->emissionRate;
  ps->emissionRate = 0;
}

void AreaPaint::SetAudio(std::shared_ptr<engine::AudioClip> audioClip) {
  // The sound child is made on the first call and reused by later tools; only its clip changes.
  if (!m_AudioSource) {
    engine::GameObject* audio = engine::CurrentEngine().CreateObject("Audio", gameObject());
    auto* source = audio->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    m_AudioGO = audio;
    m_AudioSource = source;
  }
  // Depends on m_DrawMode already naming the new tool. A mode without a clip name leaves audioClip
  // null, and PlayEffects then starts no sound.
  if (!audioClip)
    if (const char* name = ClipName(m_DrawMode)) audioClip = engine::Resources::Load<engine::AudioClip>(name);
  engine::AudioSource* source = m_AudioSource.Get();
  // Only a different clip interrupts the sound; choosing a tool with the very same clip object
  // lets it run on.
  if (source->clip != audioClip && source->isPlaying()) source->Stop();
  source->clip = audioClip;
  source->loop = true;
}

void AreaPaint::ReadBrushTex(const std::shared_ptr<engine::Texture>& tex) {
  if (!tex) {
    engine::Log::Warning("AreaPaint on \"" + gameObject()->name() + "\": no brush texture; the tool paints nothing");
    // Replaces the brush of the previous tool, which would otherwise go on painting under the new
    // mode.
    m_Canvas.MakeRoundBrush(0, {});
    return;
  }
  m_Canvas.ReadBrush(*tex);
}

void AreaPaint::UsePencil() { UsePencil(paintColor_, brushSize_); }
void AreaPaint::UsePencil(int brushSize) { UsePencil(paintColor_, brushSize); }

void AreaPaint::UsePencil(engine::Color32 color, int brushSize, std::shared_ptr<engine::Prefab> particlePrefab,
                          std::shared_ptr<engine::AudioClip> audioClip) {
  // Set before the two calls below, which pick their defaults by it. In the other order, going
  // from spray to pencil would load the spray's effect and sound.
  m_DrawMode = DrawMode::Pencil;
  SetParticle(std::move(particlePrefab));
  SetAudio(std::move(audioClip));
  m_Canvas.MakeRoundBrush(brushSize, color);
}

void AreaPaint::UseBrush(const std::shared_ptr<engine::Texture>& tex) { UseBrush(tex, paintColor_); }

void AreaPaint::UseBrush(const std::shared_ptr<engine::Texture>& tex, engine::Color32 color,
                         std::shared_ptr<engine::Prefab> particlePrefab, std::shared_ptr<engine::AudioClip> audioClip) {
  m_DrawMode = DrawMode::Brush;
  SetParticle(std::move(particlePrefab));
  SetAudio(std::move(audioClip));
  // The picture is read before the colour is applied, because the colour goes into the brush the
  // canvas holds at that moment; the other way round it would tint the brush about to be replaced.
  ReadBrushTex(tex);
  ApplyColorToBrush(color);
}

void AreaPaint::UseSpray(const std::shared_ptr<engine::Texture>& tex) { UseSpray(tex, paintColor_); }

void AreaPaint::UseSpray(const std::shared_ptr<engine::Texture>& tex, engine::Color32 color,
                         std::shared_ptr<engine::Prefab> particlePrefab, std::shared_ptr<engine::AudioClip> audioClip) {
  m_DrawMode = DrawMode::Spray;
  SetParticle(std::move(particlePrefab));
  SetAudio(std::move(audioClip));
  ReadBrushTex(tex);
  ApplyColorToBrush(color);
}

void AreaPaint::UseScatter(const std::shared_ptr<engine::Texture>& tex, std::shared_ptr<engine::Prefab> particlePrefab,
                           std::shared_ptr<engine::AudioClip> audioClip) {
  m_DrawMode = DrawMode::Scatter;
  SetParticle(std::move(particlePrefab));
  SetAudio(std::move(audioClip));
  // Selects the shaded kind of scatter: each stamp is a darker or equal shade of paintColor_.
  m_CanCustomColors = false;
  ReadBrushTex(tex);
  ApplyColorToBrush(paintColor_);
}

void AreaPaint::UseScatter(const std::shared_ptr<engine::Texture>& tex, std::vector<engine::Color32> colors,
                           std::shared_ptr<engine::Prefab> particlePrefab, std::shared_ptr<engine::AudioClip> audioClip) {
  m_DrawMode = DrawMode::Scatter;
  SetParticle(std::move(particlePrefab));
  SetAudio(std::move(audioClip));
  m_CanCustomColors = true;
  // One of these is drawn at random for each scatter stamp. With an empty list the brush keeps the
  // paintColor_ applied below, and the stamps come out unshaded.
  m_CustomColors = std::move(colors);
  ReadBrushTex(tex);
  ApplyColorToBrush(paintColor_);
}

void AreaPaint::UsePaster(const std::shared_ptr<engine::Texture>& tex, bool autoPaster) {
  // Effect and sound of the previous tool are left in place; PlayEffects returns early in this
  // mode, so they are not started.
  m_DrawMode = DrawMode::Paster;
  m_AutoPaster = autoPaster;
  ReadBrushTex(tex);
}

void AreaPaint::Paster(engine::Vec3 pos, float /*delay*/) {
  // Only the mode is tested, not m_IsPause, so a sticker can be printed while touches are paused
  // for a drag.
  if (m_DrawMode != DrawMode::Paster) return;
  engine::Camera* camera = engine::Camera::main();
  // The world point is taken to the screen and cast back as a ray, so the sticker lands where pos
  // appears to the player, whatever its depth. Off the body, or without a main camera, nothing is
  // printed.
  if (!camera || !HitBody(camera->WorldToScreenPoint(pos))) return;
  // Both points move, so the next stroke's line step finds nothing to join to the sticker.
  m_UVPos = m_LastUVPos = HitPixels();
  PlainStamp(static_cast<int>(m_UVPos.x), static_cast<int>(m_UVPos.y));
}

// ---------------------------------------------------------------- frame

void AreaPaint::Start() {
  // The quad comes first, then the working copy of the same texture, then the pencil as the first
  // tool.
  CreatePaint();
  ReadPaintTex(paintTex_);
  UsePencil();
}

void AreaPaint::Update() { HandleTouch(); }

// After every update, so that a sticker printed by another behaviour this frame shows
// in the same frame.
void AreaPaint::LateUpdate() { Upload(); }

void AreaPaint::HandleTouch() {
  if (!CanPaint()) return;
  // Also catches a touch whose end was not handled, for instance because it came while painting
  // was paused.
  if (engine::Input::touchCount() == 0) {
    StopEffects();
    return;
  }
  m_Touch = engine::Input::GetTouch(0);
  if (m_Touch.fingerId != 0) return;  // only the first finger paints
  const engine::Vec3 screen(m_Touch.position, 0);
  switch (m_Touch.phase) {
    case engine::TouchPhase::Moved:
      // m_UVPos stays at the last point on the body while the finger is outside; m_HitOutside
      // marks it as stale for the return.
      if (!HitBody(screen)) {
        m_HitOutside = true;
        return;
      }
      m_LastUVPos = m_UVPos;
      m_UVPos = HitPixels();
      if (m_HitOutside) {  // back on the body: no line across the outside
        m_LastUVPos = m_UVPos;
        m_HitOutside = false;
      }
      PlayEffects();
      ToolStamp(static_cast<int>(m_UVPos.x), static_cast<int>(m_UVPos.y));
      break;
    case engine::TouchPhase::Ended:
      StopEffects();
      break;
    case engine::TouchPhase::Began:
      // A touch that starts beside the body is joined to nothing before it: it counts as
      // off the body until it comes on.
      m_HitOutside = !HitBody(screen);
      if (m_HitOutside) return;
      m_UVPos = m_LastUVPos = HitPixels();
      // The first contact prints a plain stamp with every painting tool, without the jitter and
      // waiting time of spray and scatter, so a short tap leaves a mark at once.
      if (m_DrawMode != DrawMode::Paster || m_AutoPaster)
        PlainStamp(static_cast<int>(m_UVPos.x), static_cast<int>(m_UVPos.y));
      break;
    default:
      break;
  }
  // Fills the gap between two samples. With brushSize_ 5, a move from (100, 50) to (112, 50)
  // covers 12 pixels and gets a line; a move of 5 or less has only its own stamp.
  if (engine::Vec2::Distance(m_UVPos, m_LastUVPos) > static_cast<float>(brushSize_)) {
    if (m_DrawMode != DrawMode::Paster) PaintLine(m_LastUVPos, m_UVPos, brushSize_, [this](int x, int y) { ToolStamp(x, y); });
    // A resting or lifted finger also gets down here, so the points must meet now or the same line
    // would be drawn again in the next frame.
    m_LastUVPos = m_UVPos;
  }
}

// Stores the hit in m_Hit for HitPixels, which is therefore meaningful only after a call that
// returned true. Without a main camera it counts as a miss.
bool AreaPaint::HitBody(engine::Vec3 screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  return engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), m_Hit, 1e30f, layerMask_);
}

engine::Vec2 AreaPaint::HitPixels() const {
  // Scales the 0 to 1 texture coordinates to pixels: on a 640 x 320 canvas, (0.5, 0.25) becomes
  // (320, 80).
  return {m_Hit.textureCoord.x * static_cast<float>(m_Canvas.m_PaintTexWidth),
          m_Hit.textureCoord.y * static_cast<float>(m_Canvas.m_PaintTexHeight)};
}

void AreaPaint::PlayEffects() {
  if (m_DrawMode == DrawMode::Paster) return;
  engine::ParticleSystem* ps = m_ParticlePS.Get();
  engine::GameObject* effect = m_ParticleGO.Get();
  if (canParticle_ && ps && effect) {
    if (engine::Camera* camera = engine::Camera::main()) {
      const engine::Vec3 pointer = engine::Input::mousePosition();
      effect->transform().SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, 10}));
    }
    if (!ps->isPlaying()) ps->Play();
    // Started once for each moved sample; the rate takes effect at the end of the frame.
    StartSequence(IE_RateChange(m_ParticleStartRate));
  }
  engine::AudioSource* source = m_AudioSource.Get();
  // The isPlaying test keeps the loop from starting over with every moved sample.
  if (canAudio_ && source && source->clip && !source->isPlaying()) source->Play();
}

void AreaPaint::StopEffects() {
  // canParticle_ and canAudio_ are not asked here, so an effect or sound already running still
  // stops after its switch is turned off.
  if (engine::ParticleSystem* ps = m_ParticlePS.Get()) {
    if (ps->isPlaying()) ps->Stop();
    ps->emissionRate = 0;
  }
  if (engine::AudioSource* source = m_AudioSource.Get(); source && source->isPlaying()) source->Stop();
}

// The emission flickers with the finger: a new rate each moved frame.
engine::Sequence AreaPaint::IE_RateChange(float rate) {
  co_await engine::EndOfFrame{};
  // The reference is read after the wait, since a change of tool may have destroyed the effect
  // meanwhile. The added 0.1 keeps some emission when the random value is 0: a start rate of 20
  // then gives 2.
  if (engine::ParticleSystem* ps = m_ParticlePS.Get()) ps->emissionRate = rate * (engine::Random::Value() + 0.1f);
}

// ---------------------------------------------------------------- stamps

void AreaPaint::PlainStamp(int px, int py) {
  m_Canvas.Stamp(px, py);
  // Leaves the upload to LateUpdate, so a line of many stamps costs one upload.
  m_NeedUpdate = true;
}

void AreaPaint::SprayStamp(int px, int py) {
  const engine::Vec2 at{static_cast<float>(px), static_cast<float>(py)};
  const float now = static_cast<float>(engine::GameTime().time);
  // Drops a stamp that is both near the last one and soon after it. Time stands still within a
  // frame, so along a line only distance counts and successive stamps lie at least 50 pixels
  // apart. A finger moving slowly sprays again after 0.2 seconds.
  if (engine::Vec2::Distance(m_LastDrawPos, at) < 50 && now - m_LastDrawTime < 0.2f) return;
  // The upper end is exclusive, so each offset is from -3 to 2.
  const int ox = engine::Random::Range(-3, 3);
  const int oy = engine::Random::Range(-3, 3);
  PlainStamp(px + ox, py + oy);
  m_LastDrawTime = now;
  // Keeps the point before the jitter, so the spacing is measured along the finger's path.
  m_LastDrawPos = at;
}

void AreaPaint::ScatterStamp(int px, int py) {
  const engine::Vec2 at{static_cast<float>(px), static_cast<float>(py)};
  const float now = static_cast<float>(engine::GameTime().time);
  // Denser than the spray: 20 pixels or 0.15 seconds is enough for the next stamp.
  if (engine::Vec2::Distance(m_LastDrawPos, at) < 20 && now - m_LastDrawTime < 0.15f) return;
  const int ox = engine::Random::Range(-20, 20);
  const int oy = engine::Random::Range(-20, 20);
  // Stays 1 for custom colours, which are thrown as they are.
  float shade = 1;
  if (m_CanCustomColors) {
    if (!m_CustomColors.empty())
      ApplyColorToBrush(m_CustomColors[engine::Random::Range(0, static_cast<int>(m_CustomColors.size()))]);
  } else {
    // The draws 1, 2, 3 and 4 give 0.775, 0.85, 0.925 and 1.
    shade = engine::Random::Range(1, 5) * 0.075f + 0.7f;  // four shades, the brightest the colour itself
  }
  m_Canvas.StampShaded(px + ox, py + oy, shade);
  m_NeedUpdate = true;
  m_LastDrawTime = now;
  m_LastDrawPos = at;
}

void AreaPaint::ToolStamp(int px, int py) {
  switch (m_DrawMode) {
    case DrawMode::Pencil:
    case DrawMode::Brush: PlainStamp(px, py); break;
    case DrawMode::Spray: SprayStamp(px, py); break;
    case DrawMode::Scatter: ScatterStamp(px, py); break;
    default: break;
  }
}

void AreaPaint::Upload() {
  if (!m_NeedUpdate) return;
  // FlushPaint comes through here too, so after a flush in mid-frame LateUpdate uploads again only
  // if more was painted since.
  m_NeedUpdate = false;
  m_Canvas.Upload();
}

void RegisterAreaPaint(engine::Registry& r) {
  using A = AreaPaint;
  // The strings are the names under which the fields are known outside the code, so a member can
  // be renamed here without touching its string.
  r.Register<A>("AreaPaint")
      .LayerMask("_LayerMask", &A::layerMask_)
      .Field("_PaintColor", &A::paintColor_)
      .Field("_PaintTex", &A::paintTex_)
      .Field("_CanParticle", &A::canParticle_)
      .Field("_CanAudio", &A::canAudio_)
      .Field("_BrushSize", &A::brushSize_)
      .EnumState("m_DrawMode", [](const A& a) { return a.GetDrawMode(); }, kDrawModeNames)
      .State("m_IsPause", &A::m_IsPause)
      .State("m_AutoPaster", &A::m_AutoPaster)
      .State("m_NeedUpdate", &A::m_NeedUpdate)
      .State("m_HitOutside", &A::m_HitOutside)
      .State("m_UVPos", &A::m_UVPos)
      .Check(&A::PaintTextureFault);
}

}  // namespace game
