/*
 * Lays items out on pages side by side and slides the whole wall so that one page shows.
 * m_OnePagePoses is the cell pattern of one page, repeated one m_PageLength further right for each
 * page. m_Items and m_Poses run in step by index, so after a removal the later items move up one
 * position. Setup has to run before these are used, which is why Start, AddItem and OnDrag all
 * call it. SetCurrentPage only records the page and tells the dots; its callers start the slide.
 */
#include "game/menus/grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/menus/menus_util.h"
#include "game/menus/points.h"

namespace game {

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kVisibleHeightPixels = 1536.0f;
constexpr float kPixelsPerUnit = 100.0f;

// Allows for rounding, so an item that already stands in its place gets no tween.
bool SamePosition(engine::Vec3 a, engine::Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

}  // namespace

// At least 1 whatever the fields hold, because PageCount and AddItem divide by it.
int Grid::CellsPerPage() const { return std::max(1, cellNumX_) * std::max(1, cellNumY_); }

// Rounds up: at 4 cells a page, 4 items make 1 page, 5 make 2, and an empty wall has 0.
int Grid::PageCount() const {
  const int p = CellsPerPage();
  const int n = static_cast<int>(m_Items.size());
  return (n + p - 1) / p;
}

void Grid::SetCurrentPage(int page) {
  m_CurrentPage = page;
  if (Points* points = m_Points.Get()) points->SetCurrentPage(page);
}

void Grid::Start() { Setup(); }

// The wall moves left to show later pages: with a page length of 20, page 2 puts it at x -40.
engine::Vec3 Grid::PagePosition(int page) const {
  // Only x pages; the wall keeps the height it was placed at.
  const engine::Vec3 now = gameObject()->transform().localPosition();
  return {-static_cast<float>(page) * m_PageLength, now.y, now.z};
}

void Grid::Setup() {
  if (m_Setup) return;
  // Set before the children are added below, because AddItem calls Setup again.
  m_Setup = true;
  m_Transform = &transform();
  m_Points = FindFirstOfType<Points>();
  m_Items.clear();
  m_Poses.clear();

  if (cellNumX_ < 1 || cellNumY_ < 1)
    engine::Log::Warning("Grid: a wall needs at least one column and one row; using 1 for the missing one.");
  const int cols = std::max(1, cellNumX_);
  const int rows = std::max(1, cellNumY_);
  const int w = std::max(1, engine::Screen::width());
  const int h = std::max(1, engine::Screen::height());
  // The screen's width in world units: 1536 pixels at 100 a unit are 15.36 units of height, so a
  // 4:3 screen gives 20.48.
  m_PageLength = static_cast<float>(w) / static_cast<float>(h) * kVisibleHeightPixels / kPixelsPerUnit;

  // The top left cell, chosen so that the cells are centred on the page: 2 columns 3 wide start at
  // x -1.5, 2 rows 2 high at y 1.
  const engine::Vec2 first{cellWidth_ * (1 - cols) * 0.5f, cellHeight_ * (rows - 1) * 0.5f};
  m_OnePagePoses.assign(static_cast<size_t>(cols * rows), engine::Vec2{});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Horizontal fills row by row, Vertical column by column: with 3 columns and 2 rows, row 1
      // of column 0 is slot 3 or slot 1.
      const int slot = sortType_ == SortType::Horizontal ? r * cols + c : c * rows + r;
      m_OnePagePoses[static_cast<size_t>(slot)] = {first.x + c * cellWidth_, first.y - r * cellHeight_};
    }

  std::vector<engine::GameObject*> existing;
  for (auto& child : gameObject()->children())
    if (child->IsAlive()) existing.push_back(child.get());
  for (engine::GameObject* child : existing) AddItem(child);
}

void Grid::AddItem(engine::GameObject* item) {
  if (!item) return;
  Setup();
  m_Items.emplace_back(item);
  const int n = static_cast<int>(m_Items.size());
  const int p = CellsPerPage();
  // The item is already counted in n and in PageCount: at 4 cells a page, the fifth takes slot 0
  // of the second page, one page length to the right.
  const engine::Vec2 cell = m_OnePagePoses[static_cast<size_t>((n - 1) % p)];
  const engine::Vec3 pos{cell.x + m_PageLength * static_cast<float>(PageCount() - 1), cell.y, 0};
  if (item->parent() != gameObject()) item->transform().SetParent(&transform(), false);
  item->transform().SetLocalPosition(pos);
  m_Poses.push_back(pos);
}

void Grid::RemoveItem(engine::GameObject* item) {
  auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const auto& ref) { return ref.Get() == item; });
  if (!item || it == m_Items.end()) {
    engine::Log::Warning("Grid: RemoveItem was given an object that is not on the wall.");
    return;
  }
  m_Items.erase(it);
  engine::DestroyImmediate(item);
  // Positions belong to indices, not to items: the last one goes.
  if (!m_Poses.empty()) m_Poses.pop_back();
  SortPoses();
  // Equal only when the items left fill their pages exactly, which means the removed one was alone
  // on the last page: 4 left at 4 a page give 1 and 1, so a dot goes; 5 left give 1.25 against 2.
  const float pages = static_cast<float>(m_Items.size()) / static_cast<float>(CellsPerPage());
  if (pages == static_cast<float>(PageCount()))
    if (Points* points = m_Points.Get()) points->DeletePoint();
}

void Grid::SortPoses() {
  // Pages count from 0, so a current page equal to the page count lies just past the end: on page
  // 1, going from 5 items to 4 leaves one page, and the wall slides to page 0.
  if (m_CurrentPage == PageCount()) {
    // The page shown is gone; only its last item can have been removed.
    SetCurrentPage(m_CurrentPage - 1);
    engine::TweenPosition::Begin(gameObject(), kSlideSeconds, PagePosition(m_CurrentPage));
    return;
  }
  // Items before the gap already stand at their positions; those after it slide to the one before
  // theirs.
  for (size_t i = 0; i < m_Items.size() && i < m_Poses.size(); ++i) {
    engine::GameObject* item = m_Items[i].Get();
    if (!item) continue;
    if (!SamePosition(item->transform().localPosition(), m_Poses[i]))
      engine::TweenPosition::Begin(item, kSlideSeconds, m_Poses[i]);
  }
}

void Grid::OnDrag(const engine::DragGesture& gesture) {
  if (gesture.phase != engine::GesturePhase::Ended) return;
  Setup();
  const float x = transform().localPosition().x;
  const int p = m_CurrentPage;
  const float length = m_PageLength;
  const float threshold = dragThreshold_;
  // x + p * length is how far the wall was pulled from its page's resting place. With length 20,
  // threshold 0.2 and page 1 at rest at -20, an x below -24 turns to page 2 if there is one, and
  // an x above -16 turns back to page 0.
  if (x + p * length < -(length * threshold) && p < PageCount() - 1) {
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("card_flip", 1, 1);
    SetCurrentPage(p + 1);
  } else if (p > 0 && x + p * length > length * threshold) {
    if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("card_flip", 1, 1);
    SetCurrentPage(p - 1);
  }
  // The spring-back ignores the time scale, so a paused game still settles the wall.
  if (engine::TweenPosition* tween = engine::TweenPosition::Begin(gameObject(), kSlideSeconds, PagePosition(m_CurrentPage)))
    tween->ignoreTimeScale = true;
}

void RegisterGrid(engine::Registry& r) {
  r.Register<Grid>("Grid")
      .Enum("_SortType", &Grid::sortType_, Grid::kSortTypeNames)
      .Field("_CellNumX", &Grid::cellNumX_)
      .Field("_CellNumY", &Grid::cellNumY_)
      .Field("_CellWidth", &Grid::cellWidth_)
      .Field("_CellHeight", &Grid::cellHeight_)
      .Field("_DragThreshold", &Grid::dragThreshold_)
      .State("m_CurrentPage", &Grid::m_CurrentPage)
      .State("m_PageLength", &Grid::m_PageLength)
      .State("m_Items", [](const Grid& g) { return static_cast<int>(g.m_Items.size()); })
      .State("_PageCount", [](const Grid& g) { return g.PageCount(); });
}

}  // namespace game
