// A button: a list of click handlers, run in the order they were added when the
// object is clicked (and the button is enabled). Handlers may add, remove or clear
// handlers while they run; the changes count from the next click.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/ui_events.h"

namespace engine {

class UIButton final : public Behaviour, public UIEventHandler {
 public:
  // The button whose handlers are running, else null.
  static UIButton* current();

  // Returns a token for RemoveOnClick.
  int AddOnClick(std::function<void()> handler);
  void RemoveOnClick(int token);
  void ClearOnClick();
  // Replaces every handler by this one.
  int SetOnClick(std::function<void()> handler);
  bool hasOnClick() const { return !m_onClick.Empty(); }

  void Awake() override;
  void OnClick() override;

 private:
  Event<> m_onClick;
};

}  // namespace engine
