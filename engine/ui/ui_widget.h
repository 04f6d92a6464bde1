// Base of the UI toolkit's drawn pieces (sprites, textures, labels): a rectangle of
// `width` × `height` UI units placed by its pivot, tinted by `color`, drawn in
// `depth` order (higher on top; depth is the renderer's sorting order) and cut to the
// clip rectangle of the panel above it.
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class UIPanel;

class UIWidget : public Renderer {
 public:
  Color color = Color::White();
  float width = 100;   // UI units; 0 for sprites and textures: the picture's own size
  float height = 100;
  Vec2 pivot{0.5f, 0.5f};

  int depth() const { return sortingOrder; }
  void SetDepth(int d) { sortingOrder = d; }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Alpha times that of the panels above.
  float finalAlpha() const;

  // Size in use (the picture's own when width or height is 0).
  virtual Vec2 size() const { return {width, height}; }
  // Sets width and height to the picture's size in pixels.
  virtual void MakePixelPerfect();
  // Local corners: bottom-left and top-right.
  Vec2 localMin() const;
  Vec2 localMax() const;

  // The picture and the part of it drawn (fractions, from the bottom-left).
  virtual std::shared_ptr<Texture> mainTexture() const = 0;
  virtual Rect uvRect() const { return {0, 0, 1, 1}; }

  Bounds bounds() const override;
  bool HasContent() const override;
  void Submit(DrawList& list, const CameraView& view) const override;

  void Awake() override;
};

// Draws a textured quad (corners bottom-left, bottom-right, top-right, top-left, in
// screen pixels) cut to an axis-aligned screen rectangle; no clip when `clip` is null.
void SubmitClippedQuad(DrawList& list, SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color color, const SDL_FRect* clip);
// The screen rectangle of a panel's clip region under a camera view.
SDL_FRect ScreenClipRect(const UIPanel& panel, const CameraView& view);

}  // namespace engine
