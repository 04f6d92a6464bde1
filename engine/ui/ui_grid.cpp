/*
 * Places the live children of a grid object in cells, once per request. OnEnable and
 * RepositionLater set a flag; the next Update lays out and then disables the component until it is
 * enabled again.
 */
#include "engine/ui/ui_grid.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

void UIGrid::OnEnable() { m_reposition = true; }

void UIGrid::RepositionLater() {
  // Set here too, so that the request does not depend on OnEnable running for a grid that is
  // already enabled.
  m_reposition = true;
  SetEnabled(true);
}

void UIGrid::Update() {
  if (m_reposition) Reposition();
  SetEnabled(false);
}

void UIGrid::Reposition() {
  m_reposition = false;
  std::vector<GameObject*> items;
  for (auto& child : gameObject()->children()) {
    if (!child->IsAlive()) continue;
    if (hideInactive && !child->activeSelf()) continue;
    items.push_back(child.get());
  }
  if (sorted)
    std::stable_sort(items.begin(), items.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
  const int count = static_cast<int>(items.size());
  if (count == 0) return;
  const int perLine = maxPerLine > 0 ? maxPerLine : count;
  // Rounds up: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
  const int lines = (count + perLine - 1) / perLine;
  const bool horizontal = arrangement == Arrangement::Horizontal;
  // Extent of the block in cells, for centring.
  const int columns = horizontal ? std::min(perLine, count) : lines;
  const int rows = horizontal ? lines : std::min(perLine, count);
  float offsetX = 0, offsetY = 0;
  if (centered) {
    // Three columns of 200 start at x = -200 and end at 200.
    offsetX = -(columns - 1) * cellWidth * 0.5f;
    offsetY = (rows - 1) * cellHeight * 0.5f;
  }
  for (int i = 0; i < count; ++i) {
    int along = i % perLine, line = i / perLine;
    int x = horizontal ? along : line;
    int y = horizontal ? line : along;
    Transform& t = items[i]->transform();
    float z = t.localPosition().z;
    t.SetLocalPosition({offsetX + x * cellWidth, offsetY - y * cellHeight, z});
  }
}

}  // namespace engine
