#include "engine/ui/ui_button.h"

#include "engine/ui/ui_system.h"

namespace engine {

namespace {
UIButton* g_current = nullptr;
}

UIButton* UIButton::current() { return g_current; }

void UIButton::Awake() { UISystem::Get(); }

int UIButton::AddOnClick(std::function<void()> handler) { return m_onClick.Subscribe(std::move(handler)); }
void UIButton::RemoveOnClick(int token) { m_onClick.Unsubscribe(token); }
void UIButton::ClearOnClick() { m_onClick.Clear(); }

int UIButton::SetOnClick(std::function<void()> handler) {
  m_onClick.Clear();
  return m_onClick.Subscribe(std::move(handler));
}

void UIButton::OnClick() {
  if (!enabled()) return;
  UIButton* outer = g_current;
  g_current = this;
  // A handler may destroy the button: its memory stays until the frame ends.
  m_onClick.Raise();
  g_current = outer;
}

}  // namespace engine
