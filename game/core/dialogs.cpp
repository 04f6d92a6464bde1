/*
 * Keeps a list of weak references to marked views and answers whether one of them is showing;
 * views need not unmark themselves.
 */
#include "game/core/dialogs.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace game {

namespace {
std::vector<engine::WeakRef<engine::GameObject>>& Marked() {
  static std::vector<engine::WeakRef<engine::GameObject>> marked;
  return marked;
}
}  // namespace

void MarkDialog(engine::GameObject* view) {
  if (view) Marked().push_back(view);
}

bool DialogShown() {
  auto& marked = Marked();
  // Destroyed views are dropped first, so the test below can dereference each remaining entry.
  std::erase_if(marked, [](const engine::WeakRef<engine::GameObject>& o) { return !o; });
  return std::any_of(marked.begin(), marked.end(),
                     [](const engine::WeakRef<engine::GameObject>& o) { return o->activeInHierarchy(); });
}

}  // namespace game
