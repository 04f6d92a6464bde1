// The painter's working copy of the body texture and its current brush, as bytes,
// and the stamps that blend one into the other. Both use the texture's layout:
// R, G, B, A per pixel, rows from the bottom, left to right, so the copy goes back
// into the texture unchanged.
//
// Transparent body pixels are the outside of the car: no stamp ever writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/texture.h"

namespace game {

// Pixels changed since the last upload: columns [xMin, xMax), rows [yMin, yMax).
struct DirtyRect {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  bool empty() const { return xMin >= xMax || yMin >= yMax; }
  void Add(int x0, int y0, int x1, int y1);
  void Clear() { *this = {}; }
};

class PaintCanvas final {
 public:
  // Blend strength per unit of brush alpha: from alpha 250 up the brush colour replaces the pixel.
  float m_AlphaStrength = 0.004f;

  int m_PaintTexWidth = 0, m_PaintTexHeight = 0;
  std::vector<uint8_t> m_PaintPixels;  // m_PaintTexWidth * m_PaintTexHeight * 4
  // The brush: written only through the brush calls below, which keep the stamp's plan of it.
  int m_BrushWidth = 0, m_BrushHeight = 0;
  int m_BrushWidthHalf = 0, m_BrushHeightHalf = 0;  // the brush's anchor
  std::vector<uint8_t> m_BrushPixels;  // m_BrushWidth * m_BrushHeight * 4

  // The copy becomes the texture's pixels; nothing is dirty afterwards.
  void ReadTexture(const engine::Texture& texture);
  // Sends the changed rows and columns into the texture and its GPU copy. False
  // (logged) when the texture is not the size of the copy.
  bool UploadTo(engine::Texture& texture);
  const DirtyRect& dirty() const { return m_Dirty; }

  // Round brush of `radius` pixels: the colour inside, alpha 50 on a rim one pixel wide.
  // No radius, no brush.
  void MakeRoundBrush(int radius, engine::Color32 color);
  // The brush becomes the texture's picture, anchored at its centre.
  void ReadBrush(const engine::Texture& texture);
  // Sets the colour of every brush pixel; the alpha (the brush's shape) stays.
  void ApplyColorToBrush(engine::Color32 color);

  // The brush blended in with its centre at (px, py); clipped at every edge.
  void Stamp(int px, int py);
  // The same with the brush colour scaled by `shade` (the scatter tool's shades).
  void StampShaded(int px, int py, float shade);

  engine::Color32 PixelAt(int x, int y) const;

 private:
  // A run of brush pixels in one row that a stamp treats alike: they replace the body
  // colour (blend strength 1), or share one colour and strength and blend through a
  // table of the 256 results per channel (a round brush has one such rim), or each
  // blends on its own.
  enum class SpanKind { Replace, Table, Each };
  struct Span {
    int row, begin, end;
    SpanKind kind;
    int table;  // for Table spans
    // Where the span starts when the whole brush lands inside the picture: its first
    // brush pixel, and its body pixel's byte offset from the body pixel under brush (0, 0).
    int brushAt;
    ptrdiff_t paintAt;
  };
  static constexpr size_t kMaxTables = 8;

  // Clipped brush rows [i0, i1) and columns [j0, j1) for a stamp at (px, py); false when none.
  bool Clip(int px, int py, int& i0, int& i1, int& j0, int& j1) const;
  // The runs and per-pixel strengths of the current brush, made again when its shape,
  // the strength or the picture's width changed.
  void PlanBrush();
  // One span's pixels: n body pixels from p under n brush pixels from brush pixel brushAt.
  void BlendSpan(const Span& s, uint8_t* p, int brushAt, int n);

  // Most stamps land whole inside the picture; for them the plan is flat: the runs that
  // replace, then the blended pixels one by one, grouped by table, then those that blend
  // on their own. A stamp touches each pixel once, so the order within it does not matter.
  struct OwnBlend {
    ptrdiff_t paintAt;
    int brushAt;
  };
  void StampWhole(uint8_t* origin);

  DirtyRect m_Dirty;
  std::vector<Span> m_Spans;
  std::vector<Span> m_ReplaceSpans;
  std::vector<ptrdiff_t> m_TablePixels;  // body byte offsets, grouped by table
  std::vector<size_t> m_TableEnds;       // per table: where its group in m_TablePixels ends
  std::vector<OwnBlend> m_OwnBlends;
  std::vector<float> m_Strength;  // per brush pixel
  std::vector<uint32_t> m_TableKeys;  // R, G, B, A of the brush pixels each table is for
  std::vector<uint8_t> m_Tables;      // 3 x 256 results per table
  bool m_Planned = false;
  float m_PlannedStrength = 0;
  int m_PlannedPaintWidth = 0;
};

}  // namespace game
