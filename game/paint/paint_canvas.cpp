/*
 * Stamps a brush into the pixels of a texture and uploads the rectangle that changed. PlanBrush
 * sorts the brush pixels into runs that replace, blend through a table or blend one by one. A
 * stamp that lies wholly inside the texture waits until the next call, so that pixels its
 * neighbours make pointless can be left out. Whatever changes the brush or texture, reads pixels
 * or uploads must therefore lay the waiting stamp first. Stamps write colour only: paint pixels
 * with alpha 0 are skipped and alpha is never changed.
 */
#include "game/paint/paint_canvas.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace game {

namespace {

// A pixel's bytes R, G, B, A (i = 0..3, in memory order) as one word and back, whatever
// the machine's byte order.
inline uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if constexpr (std::endian::native == std::endian::little) return r | g << 8 | b << 16 | a << 24;
  return r << 24 | g << 16 | b << 8 | a;
}

inline uint32_t Byte(uint32_t pixel, int i) {
  if constexpr (std::endian::native == std::endian::little) return pixel >> (8 * i) & 0xFF;
  return pixel >> (24 - 8 * i) & 0xFF;
}

}  // namespace

// Grows the rectangle to cover another one; x1 and y1 are exclusive. For example (10, 10, 14, 14)
// and (12, 8, 16, 12) give (10, 8, 16, 14).
void DirtyRect::Add(int x0, int y0, int x1, int y1) {
  if (empty()) {
    *this = {x0, y0, x1, y1};
    return;
  }
  xMin = std::min(xMin, x0);
  yMin = std::min(yMin, y0);
  xMax = std::max(xMax, x1);
  yMax = std::max(yMax, y1);
}

void PaintCanvas::PaintOn(std::shared_ptr<engine::Texture> texture) {
  LayWaitingStamp();  // on the texture it was made for
  m_Texture = std::move(texture);
  // The size is remembered because offsets are computed from it; PaintPixels compares it with the
  // texture's size at each use.
  m_PaintTexWidth = m_Texture ? m_Texture->width() : 0;
  m_PaintTexHeight = m_Texture ? m_Texture->height() : 0;
  // The rectangle belonged to the old texture: what was painted there stays in its pixels but is
  // no longer marked for upload.
  m_Dirty.Clear();
}

// Gives null without a texture or when its size has changed since PaintOn, as offsets made for the
// old size could then point outside the pixels. Callers must check for it.
uint8_t* PaintCanvas::PaintPixels() const {
  if (!m_Texture || m_Texture->width() != m_PaintTexWidth || m_Texture->height() != m_PaintTexHeight) return nullptr;
  // Color32 is four bytes R, G, B, A: the pixels are the bytes the stamps expect.
  return reinterpret_cast<uint8_t*>(m_Texture->pixels().data());
}

bool PaintCanvas::Upload() {
  // Stamp has already added the waiting stamp to m_Dirty. Uploading before it is laid would clear
  // its rectangle and leave its pixels out of the upload.
  LayWaitingStamp();
  if (!PaintPixels()) {
    if (m_Texture)
      engine::Log::Warning("AreaPaint: texture \"" + m_Texture->name + "\" is now " + std::to_string(m_Texture->width()) +
                           "x" + std::to_string(m_Texture->height()) + ", the paint was " +
                           std::to_string(m_PaintTexWidth) + "x" + std::to_string(m_PaintTexHeight) +
                           "; nothing painted or uploaded");
    m_Dirty.Clear();
    return false;
  }
  if (m_Dirty.empty()) return true;
  m_Texture->Apply(m_Dirty.xMin, m_Dirty.yMin, m_Dirty.xMax - m_Dirty.xMin, m_Dirty.yMax - m_Dirty.yMin);
  m_Dirty.Clear();
  return true;
}

// Makes a square of twice the radius with a disc around pixel (radius, radius), the one that lands
// on the stamp point. Radius 5 gives a 10 x 10 brush: squared distances below 16 are the core, 16
// to 24 the rim, and the rest stays transparent, including the whole first row and column. A
// radius of 0 or less gives an empty brush, which Clip rejects.
void PaintCanvas::MakeRoundBrush(int radius, engine::Color32 color) {
  LayWaitingStamp();
  const int side = std::max(radius, 0) * 2;
  m_BrushWidth = m_BrushHeight = side;
  m_BrushWidthHalf = m_BrushHeightHalf = std::max(radius, 0);
  m_BrushPixels.assign(static_cast<size_t>(side) * side * 4, 0);
  const int inner = (radius - 1) * (radius - 1), outer = radius * radius;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const int dx = j - radius, dy = radius - i, d2 = dx * dx + dy * dy;
      uint8_t* b = &m_BrushPixels[(static_cast<size_t>(i) * side + j) * 4];
      if (d2 >= outer) continue;
      b[0] = color.r;
      b[1] = color.g;
      b[2] = color.b;
      b[3] = d2 < inner ? color.a : 50;  // the soft rim
    }
  }
  m_Planned = false;
}

void PaintCanvas::ReadBrush(const engine::Texture& texture) {
  LayWaitingStamp();
  m_BrushWidth = texture.width();
  m_BrushHeight = texture.height();
  // Halves round down, so a brush 5 wide has its middle pixel, 2, on the stamp point.
  m_BrushWidthHalf = static_cast<int>(m_BrushWidth * 0.5f);
  m_BrushHeightHalf = static_cast<int>(m_BrushHeight * 0.5f);
  auto pixels = texture.GetPixels32();
  m_BrushPixels.resize(pixels.size() * 4);
  // The brush is a copy, so recolouring it leaves the source texture as it was.
  std::memcpy(m_BrushPixels.data(), pixels.data(), m_BrushPixels.size());
  m_Planned = false;
}

// Replaces the colour and keeps each pixel's alpha, and with it the shape of the brush.
void PaintCanvas::ApplyColorToBrush(engine::Color32 color) {
  LayWaitingStamp();
  for (size_t k = 0; k + 3 < m_BrushPixels.size(); k += 4) {
    m_BrushPixels[k] = color.r;
    m_BrushPixels[k + 1] = color.g;
    m_BrushPixels[k + 2] = color.b;
  }
  // The plan's tables and comparisons contain the old colour.
  m_Planned = false;
}

// Finds the brush rows i0..i1 and columns j0..j1, ends exclusive, that land on the paint; false if
// none do. With a 10 wide brush at px = 2, x0 is -3, so columns 3 to 9 are visible.
bool PaintCanvas::Clip(int px, int py, int& i0, int& i1, int& j0, int& j1) const {
  const int x0 = px - m_BrushWidthHalf, y0 = py - m_BrushHeightHalf;
  i0 = std::max(0, -y0);
  i1 = std::min(m_BrushHeight, m_PaintTexHeight - y0);
  j0 = std::max(0, -x0);
  j1 = std::min(m_BrushWidth, m_PaintTexWidth - x0);
  return i0 < i1 && j0 < j1;
}

// Prepares what depends only on the brush, its strength and the paint's width, so that a stamp
// need not work it out per pixel. Spans are made row by row, an order Stamp's search relies on.
void PaintCanvas::PlanBrush() {
  m_Spans.clear();
  m_TableKeys.clear();
  m_Tables.clear();
  m_Strength.assign(static_cast<size_t>(m_BrushWidth) * m_BrushHeight, 0);
  for (int i = 0; i < m_BrushHeight; ++i) {
    uint32_t spanKey = 0;
    for (int j = 0; j < m_BrushWidth; ++j) {
      const size_t at = static_cast<size_t>(i) * m_BrushWidth + j;
      const uint8_t* b = &m_BrushPixels[at * 4];
      if (b[3] == 0) continue;  // never painted: no span
      const float t = std::clamp(b[3] * m_AlphaStrength, 0.0f, 1.0f);
      m_Strength[at] = t;
      const SpanKind kind = t >= 1.0f ? SpanKind::Replace : SpanKind::Table;
      const uint32_t key = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
      Span* last = m_Spans.empty() ? nullptr : &m_Spans.back();
      // Replace runs may mix colours, since they are copied from the brush. A blend run must have
      // one colour and alpha throughout, because it uses a single table.
      const bool joins = last && last->row == i && last->end == j &&
                         (kind == SpanKind::Replace ? last->kind == SpanKind::Replace
                                                    : last->kind != SpanKind::Replace && spanKey == key);
      if (joins) {
        ++last->end;
        continue;
      }
      m_Spans.push_back({i, j, j + 1, kind, -1, static_cast<int>(at),
                         (static_cast<ptrdiff_t>(i) * m_PaintTexWidth + j) * 4});
      spanKey = key;
    }
  }
  // Tables for the blend spans of the same colour and strength, as long as there are few.
  for (Span& s : m_Spans) {
    if (s.kind != SpanKind::Table) continue;
    const size_t at = static_cast<size_t>(s.row) * m_BrushWidth + s.begin;
    const uint8_t* b = &m_BrushPixels[at * 4];
    const uint32_t key = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    auto found = std::find(m_TableKeys.begin(), m_TableKeys.end(), key);
    if (found != m_TableKeys.end()) {
      s.table = static_cast<int>(found - m_TableKeys.begin());
      continue;
    }
    // Past the limit, spans blend pixel by pixel. The formula is the same as in the tables, so the
    // result is too: brush 200 over paint 100 at strength 0.5 gives 150 either way.
    if (m_TableKeys.size() == kMaxTables) {
      s.kind = SpanKind::Each;
      continue;
    }
    s.table = static_cast<int>(m_TableKeys.size());
    m_TableKeys.push_back(key);
    const float t = m_Strength[at];
    for (int c = 0; c < 3; ++c)
      for (int p = 0; p < 256; ++p) m_Tables.push_back(static_cast<uint8_t>(p + (b[c] - p) * t));
  }
  // Needs the finished spans, tables and strengths. The neighbour plans are dropped because they
  // refer to the old ones.
  m_WholePlan = MakeFlatPlan({}, {});
  m_NeighbourPlans.clear();
  m_NextNeighbourPlan = 0;
  m_Planned = true;
  // Stamp compares these two with the current values to see when to plan again; changes to the
  // brush itself clear m_Planned instead.
  m_PlannedStrength = m_AlphaStrength;
  m_PlannedPaintWidth = m_PaintTexWidth;
}

// Lays n pixels of a span, from brush pixel brushAt onto the paint at p. A clipped stamp may start
// in the middle of a span, so both positions come from the caller.
inline void PaintCanvas::BlendSpan(const Span& s, uint8_t* p, int brushAt, int n) {
  const uint8_t* b = m_BrushPixels.data() + static_cast<size_t>(brushAt) * 4;
  if (s.kind == SpanKind::Replace && std::endian::native == std::endian::little) {
    // p + (b - p) * 1 is b exactly: copy the colour bytes where the body is not transparent,
    // four bytes at a time so that the compiler can vectorise the run (alpha is the high byte).
    for (int k = 0; k < n; ++k) {
      uint32_t pv, bv;
      std::memcpy(&pv, p + 4 * k, 4);
      std::memcpy(&bv, b + 4 * k, 4);
      const uint32_t colour = (pv & 0xFF000000u) ? 0x00FFFFFFu : 0u;
      pv = (pv & ~colour) | (bv & colour);
      std::memcpy(p + 4 * k, &pv, 4);
    }
  } else if (s.kind == SpanKind::Table) {
    const uint8_t* table = &m_Tables[static_cast<size_t>(s.table) * 3 * 256];
    for (int k = 0; k < n; ++k, p += 4) {
      if (p[3] == 0) continue;
      // All three lookups before the first store: a store could otherwise be taken to
      // change the table.
      const uint8_t r = table[p[0]], g = table[256 + p[1]], bl = table[512 + p[2]];
      p[0] = r;
      p[1] = g;
      p[2] = bl;
    }
  } else {
    const float* strength = &m_Strength[static_cast<size_t>(brushAt)];
    for (int k = 0; k < n; ++k, b += 4, p += 4) {
      if (p[3] == 0) continue;
      const float t = strength[k];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + (b[c] - p[c]) * t);
    }
  }
}

PaintCanvas::Neighbour PaintCanvas::NeighbourAt(int dx, int dy) const {
  // Brushes shifted by a full width or height share no pixel, so such a neighbour counts as none.
  if (std::abs(dx) >= m_BrushWidth || std::abs(dy) >= m_BrushHeight) return {};
  return {true, dx, dy};
}

// Lists the pixels of a stamp that still matter between the stamps before and after it. A pixel
// that the next stamp replaces is left out, and so is a blend over a pixel that the previous stamp
// replaced with the same colour, since blending a colour with itself changes nothing.
PaintCanvas::FlatPlan PaintCanvas::MakeFlatPlan(const Neighbour& before, const Neighbour& after) const {
  // The neighbour's brush pixel over this one's pixel (i, j), if it has one: its index.
  auto under = [&](const Neighbour& n, int i, int j) -> int {
    // dx and dy lead from this stamp to the neighbour. If the neighbour is 3 pixels to the right,
    // this brush's column 7 lies under its column 4.
    const int ni = i - n.dy, nj = j - n.dx;
    if (!n.near || ni < 0 || nj < 0 || ni >= m_BrushHeight || nj >= m_BrushWidth) return -1;
    return ni * m_BrushWidth + nj;
  };
  auto replaces = [&](int at) { return at >= 0 && m_Strength[static_cast<size_t>(at)] >= 1.0f; };
  auto needed = [&](const Span& s, int j) {
    if (replaces(under(after, s.row, j))) return false;
    if (s.kind == SpanKind::Replace) return true;
    const int at = under(before, s.row, j);
    if (!replaces(at)) return true;
    const uint8_t* mine = &m_BrushPixels[static_cast<size_t>(s.brushAt + j - s.begin) * 4];
    const uint8_t* theirs = &m_BrushPixels[static_cast<size_t>(at) * 4];
    return mine[0] != theirs[0] || mine[1] != theirs[1] || mine[2] != theirs[2];
  };
  FlatPlan plan;
  plan.tableEnds.assign(m_TableKeys.size(), 0);
  for (const Span& s : m_Spans) {
    if (s.kind != SpanKind::Replace) continue;
    for (int j = s.begin; j < s.end; ++j) {
      if (!needed(s, j)) continue;
      Span* last = plan.replaceSpans.empty() ? nullptr : &plan.replaceSpans.back();
      if (last && last->row == s.row && last->end == j) {
        ++last->end;
        continue;
      }
      const int k = j - s.begin;
      plan.replaceSpans.push_back({s.row, j, j + 1, s.kind, s.table, s.brushAt + k, s.paintAt + 4 * k});
    }
  }
  // Pixels are grouped by table, so StampFlat changes tables once per group. Ends of 4 and 9 mean
  // that pixels 0 to 3 use table 0 and 4 to 8 use table 1. The order is free, because each brush
  // pixel has its own paint pixel.
  for (size_t t = 0; t < m_TableKeys.size(); ++t) {
    for (const Span& s : m_Spans)
      if (s.kind == SpanKind::Table && s.table == static_cast<int>(t))
        for (int j = s.begin; j < s.end; ++j)
          if (needed(s, j)) plan.tablePixels.push_back(s.paintAt + 4 * (j - s.begin));
    plan.tableEnds[t] = plan.tablePixels.size();
  }
  for (const Span& s : m_Spans)
    if (s.kind == SpanKind::Each)
      for (int j = s.begin; j < s.end; ++j)
        if (needed(s, j)) plan.ownBlends.push_back({s.paintAt + 4 * (j - s.begin), s.brushAt + j - s.begin});
  return plan;
}

// Evenly spaced stamps in a line repeat the same pair of offsets, so their plan is made once and
// found again. When the store is full the slots are overwritten in turn. The reference holds only
// until the next call or PlanBrush.
const PaintCanvas::FlatPlan& PaintCanvas::PlanBetween(const Neighbour& before, const Neighbour& after) {
  if (!before.near && !after.near) return m_WholePlan;
  for (const NeighbourPlan& n : m_NeighbourPlans)
    if (n.before == before && n.after == after) return n.plan;
  NeighbourPlan made{before, after, MakeFlatPlan(before, after)};
  if (m_NeighbourPlans.size() < kMaxNeighbourPlans) {
    m_NeighbourPlans.push_back(std::move(made));
    return m_NeighbourPlans.back().plan;
  }
  NeighbourPlan& slot = m_NeighbourPlans[m_NextNeighbourPlan];
  m_NextNeighbourPlan = (m_NextNeighbourPlan + 1) % kMaxNeighbourPlans;
  slot = std::move(made);
  return slot.plan;
}

// origin is the paint pixel under the brush's first pixel. Nothing is clipped here, so the whole
// brush must lie inside the paint.
void PaintCanvas::StampFlat(const FlatPlan& plan, uint8_t* origin) {
  for (const Span& s : plan.replaceSpans) BlendSpan(s, origin + s.paintAt, s.brushAt, s.end - s.begin);
  size_t k = 0;
  for (size_t t = 0; t < plan.tableEnds.size(); ++t) {
    const uint8_t* table = &m_Tables[t * 3 * 256];
    for (const size_t end = plan.tableEnds[t]; k < end; ++k) {
      uint8_t* p = origin + plan.tablePixels[k];
      if (p[3] == 0) continue;
      const uint8_t r = table[p[0]], g = table[256 + p[1]], bl = table[512 + p[2]];
      p[0] = r;
      p[1] = g;
      p[2] = bl;
    }
  }
  for (const OwnBlend& o : plan.ownBlends) {
    uint8_t* p = origin + o.paintAt;
    if (p[3] == 0) continue;
    const uint8_t* b = &m_BrushPixels[static_cast<size_t>(o.brushAt) * 4];
    const float t = m_Strength[static_cast<size_t>(o.brushAt)];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + (b[c] - p[c]) * t);
  }
}

// Lays the stamp that Stamp held back, with the plan for the stamp before it and the one given as
// after. If the paint is no longer usable the stamp is dropped.
void PaintCanvas::LayWaitingStamp(const Neighbour& after) {
  if (!m_Waiting) return;
  m_Waiting = false;
  uint8_t* paint = PaintPixels();
  if (!paint) return;
  StampFlat(PlanBetween(m_WaitingBefore, after),
            paint + (static_cast<ptrdiff_t>(m_WaitingY - m_BrushHeightHalf) * m_PaintTexWidth + m_WaitingX -
                     m_BrushWidthHalf) * 4);
}

void PaintCanvas::Stamp(int px, int py) {
  int i0, i1, j0, j1;
  uint8_t* paint = PaintPixels();
  if (!Clip(px, py, i0, i1, j0, j1) || !paint) return;
  // The width counts too, since the spans hold byte offsets into the paint.
  if (!m_Planned || m_PlannedStrength != m_AlphaStrength || m_PlannedPaintWidth != m_PaintTexWidth) {
    LayWaitingStamp();  // with the plan it was made for
    PlanBrush();
  }
  const int x0 = px - m_BrushWidthHalf, y0 = py - m_BrushHeightHalf;
  if (i0 == 0 && i1 == m_BrushHeight && j0 == 0 && j1 == m_BrushWidth) {
    // The whole brush lands inside (most stamps): it waits, and the one before is laid down.
    Neighbour before{};
    if (m_Waiting) {
      // The same shift is seen from both sides: a step of 5 to the right is dx = 5 for the stamp
      // being laid and -5 for the new one. If nothing was waiting, other painting may have come
      // between, so the new stamp assumes no neighbour before it.
      LayWaitingStamp(NeighbourAt(px - m_WaitingX, py - m_WaitingY));
      before = NeighbourAt(m_WaitingX - px, m_WaitingY - py);
    }
    m_Waiting = true;
    m_WaitingX = px;
    m_WaitingY = py;
    m_WaitingBefore = before;
  } else {
    // The earlier stamp goes down first to keep the order of painting; this one is laid at once
    // and never waits.
    LayWaitingStamp();
    // Spans are in row order: skip to the first visible row, stop after the last.
    auto s = std::lower_bound(m_Spans.begin(), m_Spans.end(), i0, [](const Span& a, int row) { return a.row < row; });
    for (; s != m_Spans.end() && s->row < i1; ++s) {
      // Cuts the span to the visible columns: 2 to 9 with j0 = 4 becomes 4 to 9, and the brush
      // position moves on by 2.
      const int begin = std::max(s->begin, j0), end = std::min(s->end, j1);
      if (begin >= end) continue;
      uint8_t* p = paint + (static_cast<size_t>(y0 + s->row) * m_PaintTexWidth + x0 + begin) * 4;
      BlendSpan(*s, p, s->brushAt + (begin - s->begin), end - begin);
    }
  }
  // Marked now even if the stamp is still waiting, as LayWaitingStamp does not touch m_Dirty.
  m_Dirty.Add(x0 + j0, y0 + i0, x0 + j1, y0 + i1);
}

// Stamps the brush with its colour multiplied by shade; from 0, black, to 1, unchanged, the result
// stays within a byte. It works straight from the brush pixels, because the tables hold the
// unshaded colour. Shade 0.5 and strength 0.5 with brush 200 over paint 40 give 40 + (100 - 40) *
// 0.5 = 70.
void PaintCanvas::StampShaded(int px, int py, float shade) {
  int i0, i1, j0, j1;
  uint8_t* paint = PaintPixels();
  if (!Clip(px, py, i0, i1, j0, j1) || !paint) return;
  // The waiting stamp was painted earlier and must lie underneath.
  LayWaitingStamp();
  const int x0 = px - m_BrushWidthHalf, y0 = py - m_BrushHeightHalf;
  for (int i = i0; i < i1; ++i) {
    const uint8_t* b = &m_BrushPixels[(static_cast<size_t>(i) * m_BrushWidth + j0) * 4];
    uint8_t* p = paint + (static_cast<size_t>(y0 + i) * m_PaintTexWidth + x0 + j0) * 4;
    for (int j = j0; j < j1; ++j, b += 4, p += 4) {
      if (b[3] == 0 || p[3] == 0) continue;
      const float t = std::clamp(b[3] * m_AlphaStrength, 0.0f, 1.0f);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] + (shade * b[k] - p[k]) * t);
    }
  }
  m_Dirty.Add(x0 + j0, y0 + i0, x0 + j1, y0 + i1);
}

engine::Color32 PaintCanvas::PixelAt(int x, int y) {
  // Otherwise the pixel read could lack the latest stamp.
  LayWaitingStamp();
  const uint8_t* paint = PaintPixels();
  if (!paint || x < 0 || y < 0 || x >= m_PaintTexWidth || y >= m_PaintTexHeight) return {};
  const uint8_t* p = paint + (static_cast<size_t>(y) * m_PaintTexWidth + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace game
