// The painter's body texture and its current brush, and the stamps that blend one
// into the other. Stamps write straight into the texture's own pixels (R, G, B, A per
// pixel, rows from the bottom, left to right): the working copy is the texture's, so the
// upload only sends what changed to its GPU copy, and a painted body is not held twice.
//
// Transparent body pixels are the outside of the car: no stamp ever writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

  int m_PaintTexWidth = 0, m_PaintTexHeight = 0;  // the texture's size when it was taken
  // The brush: written only through the brush calls below, which keep the stamp's plan of it.
  int m_BrushWidth = 0, m_BrushHeight = 0;
  int m_BrushWidthHalf = 0, m_BrushHeightHalf = 0;  // the brush's anchor
  std::vector<uint8_t> m_BrushPixels;  // m_BrushWidth * m_BrushHeight * 4

  // Stamps from now on paint this texture; nothing is dirty afterwards.
  void PaintOn(std::shared_ptr<engine::Texture> texture);
  // Sends the changed rows and columns to the texture's GPU copy. False (logged) when
  // there is no texture, or its picture was replaced by one of another size since it
  // was taken (stamps paint nothing then, until it is taken again).
  bool Upload();
  const DirtyRect& dirty() const { return m_Dirty; }

  // Round brush of `radius` pixels: the colour inside, alpha 50 on a rim one pixel wide.
  // No radius, no brush.
  void MakeRoundBrush(int radius, engine::Color32 color);
  // The brush becomes the texture's picture, anchored at its centre.
  void ReadBrush(const engine::Texture& texture);
  // Sets the colour of every brush pixel; the alpha (the brush's shape) stays.
  void ApplyColorToBrush(engine::Color32 color);

  // The brush blended in with its centre at (px, py); clipped at every edge. A stamp that
  // lands whole may wait for the next call to be laid down (see LayWaitingStamp): read the
  // texture's pixels through PixelAt, or after Upload.
  void Stamp(int px, int py);
  // The same with the brush colour scaled by `shade` (the scatter tool's shades).
  void StampShaded(int px, int py, float shade);

  // The painted pixel, with every stamp so far laid down; transparent outside the texture.
  engine::Color32 PixelAt(int x, int y);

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
  struct FlatPlan {
    std::vector<Span> replaceSpans;
    std::vector<ptrdiff_t> tablePixels;  // body byte offsets, grouped by table
    std::vector<size_t> tableEnds;       // per table: where its group in tablePixels ends
    std::vector<OwnBlend> ownBlends;
  };
  // Where a stamp's neighbour in the stroke lies: (dx, dy) pixels from it, if near enough to overlap.
  struct Neighbour {
    bool near;
    int dx, dy;
    bool operator==(const Neighbour&) const = default;
  };
  // The brush's flat plan for a stamp between two neighbours, less the pixels that do not
  // need it: those that the next stamp replaces, and the blended ones that the stamp before
  // replaced with the very colour this one blends towards (the blend would leave them as they are).
  struct NeighbourPlan {
    Neighbour before, after;
    FlatPlan plan;
  };
  static constexpr size_t kMaxNeighbourPlans = 16;

  Neighbour NeighbourAt(int dx, int dy) const;
  FlatPlan MakeFlatPlan(const Neighbour& before, const Neighbour& after) const;
  const FlatPlan& PlanBetween(const Neighbour& before, const Neighbour& after);
  void StampFlat(const FlatPlan& plan, uint8_t* origin);
  // A whole stamp waits for the next one, so that its plan can leave out what the next one
  // will paint over. Everything that reads the pixels or changes the brush lays the
  // waiting stamp down first; `after` is the next stamp when it comes whole.
  void LayWaitingStamp(const Neighbour& after = Neighbour{});

  // The texture's pixels as bytes, or null when there are none of the size taken.
  uint8_t* PaintPixels() const;

  std::shared_ptr<engine::Texture> m_Texture;
  DirtyRect m_Dirty;
  std::vector<Span> m_Spans;
  FlatPlan m_WholePlan;
  std::vector<NeighbourPlan> m_NeighbourPlans;
  size_t m_NextNeighbourPlan = 0;  // the one replaced when all are taken
  bool m_Waiting = false;
  int m_WaitingX = 0, m_WaitingY = 0;
  Neighbour m_WaitingBefore{};  // the whole stamp laid down just before the waiting one
  std::vector<float> m_Strength;  // per brush pixel
  std::vector<uint32_t> m_TableKeys;  // R, G, B, A of the brush pixels each table is for
  std::vector<uint8_t> m_Tables;      // 3 x 256 results per table
  bool m_Planned = false;
  float m_PlannedStrength = 0;
  int m_PlannedPaintWidth = 0;
};

}  // namespace game
