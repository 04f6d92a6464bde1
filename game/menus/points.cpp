/*
 * Builds a row of dots from one template and shows the current page by switching the dots'
 * renderers on and off. Init fills m_Points; the other methods work on that list by index, so a
 * dot's place in it is its page number. After the row changes, Relayout asks the grid found in
 * Awake to place the dots again, so Awake has to run before Init for the layout to follow.
 */
#include "game/menus/points.h"

#include "engine/content/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

engine::Renderer* DotRenderer(engine::GameObject* dot) {
  return dot ? dot->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}

}  // namespace

void Points::Awake() { m_UIGrid = gameObject()->GetComponent<engine::UIGrid>(); }

void Points::Init(int count, int current) {
  m_Points.clear();
  if (!point_ || !point_->root) {
    if (count > 0) engine::Log::Warning("Points: no dot template is set; the page dots stay empty.");
    Relayout();
    return;
  }
  for (int i = 0; i < count; ++i) {
    engine::GameObject* dot = engine::Instantiate(*point_, gameObject());
    if (!dot) continue;
    m_Points.emplace_back(dot);
    // The template's renderer is off, so only the current dot needs switching on. A `current`
    // outside 0 to count - 1 leaves the row dark.
    if (i == current)
      if (engine::Renderer* r = DotRenderer(dot)) r->SetEnabled(true);
  }
  Relayout();
}

void Points::SetCurrentPage(int current) {
  // Every dot is written, so the old one goes out without being remembered. With four dots and
  // `current` 2, dots 0, 1 and 3 go off; -1 matches no index.
  for (size_t i = 0; i < m_Points.size(); ++i)
    if (engine::Renderer* r = DotRenderer(m_Points[i].Get())) r->SetEnabled(static_cast<int>(i) == current);
}

void Points::DeletePoint() {
  if (m_Points.empty()) return;
  // The entry is popped even if its dot is already gone, so the list always shrinks by one. The
  // light is not moved: after removing the lit dot, SetCurrentPage has to choose another.
  if (engine::GameObject* last = m_Points.back().Get()) engine::DestroyImmediate(last);
  m_Points.pop_back();
  Relayout();
}

int Points::LitCount() const {
  int lit = 0;
  for (const auto& ref : m_Points)
    if (engine::Renderer* r = DotRenderer(ref.Get())) lit += r->enabled() ? 1 : 0;
  return lit;
}

void Points::Relayout() {
  if (engine::UIGrid* grid = m_UIGrid.Get()) grid->RepositionLater();
}

void RegisterPoints(engine::Registry& r) {
  r.Register<Points>("Points")
      .Field("_Point", &Points::point_)
      .State("m_Points", [](const Points& p) { return static_cast<int>(p.m_Points.size()); })
      .State("lit", [](const Points& p) { return p.LitCount(); });
}

}  // namespace game
