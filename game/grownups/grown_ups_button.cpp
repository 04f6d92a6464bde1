/*
 * Measures how long the button is held and then asks for the number gate. OnPress starts or
 * cancels the count in m_Held, Update advances it and ShowRing displays it. Once holdSeconds_ is
 * reached, Update opens the gate with OpenPanel as its callback. A negative m_Held means that no
 * count is running.
 */
#include "game/grownups/grown_ups_button.h"

#include <algorithm>
#include <cmath>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "game/core/managers.h"
#include "game/core/mgr_prefab.h"
#include "game/grownups/grown_ups_panel.h"
#include "game/menus/menus_util.h"

namespace game {

void GrownUpsButton::Start() { ShowRing(-1); }

void GrownUpsButton::OnPress(bool isDown) {
  // Letting go drops the time gathered so far, so short taps don't add up.
  m_Held = isDown ? 0.0f : -1.0f;
  ShowRing(m_Held);
}

void GrownUpsButton::Update() {
  if (m_Held < 0) return;
  // Unscaled, so that the hold takes as long when game time is slowed or paused.
  m_Held += engine::Engine::Current().time.unscaledDeltaTime;
  if (m_Held < holdSeconds_) {
    ShowRing(m_Held);
    return;
  }
  // Cleared before the gate is asked for, so the following updates return early and one hold opens
  // one gate.
  m_Held = -1;  // the finger has to come up and hold again for another try
  ShowRing(m_Held);
  // The gate answers later, when this button may be gone.
  engine::WeakRef<GrownUpsButton> self = this;
  if (MgrPrefab* prefab = Mgr::Prefab())
    prefab->CreateNumLockView(
        [self] {
          if (GrownUpsButton* button = self.Get()) button->OpenPanel();
        },
        gameObject());
}

engine::GameObject* GrownUpsButton::OpenPanel() {
  engine::UIRoot* root = engine::UIRoot::main();
  if (!root) return nullptr;
  const engine::Transform& under = root->gameObject()->transform();
  // Only direct children are searched, as that is where the panel is added below.
  for (int i = 0; i < under.childCount(); ++i)
    if (engine::GameObject* child = under.GetChild(i)->gameObject(); child->GetComponent<GrownUpsPanel>()) return child;
  auto prefab = engine::Resources::Load<engine::Prefab>(panel_);
  if (!prefab || !prefab->root) {
    engine::Log::Error("GrownUpsButton: the panel template \"" + panel_ + "\" is missing.");
    return nullptr;
  }
  return engine::UI::AddChild(root->gameObject(), prefab.get());
}

void GrownUpsButton::ShowRing(float held) {
  // With eight dots and two seconds, 0.5 s lights floor(0.25 * 8) = 2 of them. A hold time of zero
  // or less lights none instead of dividing by it.
  const size_t lit = held < 0 || holdSeconds_ <= 0
                         ? 0
                         : static_cast<size_t>(std::floor(held / holdSeconds_ * static_cast<float>(ring_.size())));
  for (size_t i = 0; i < ring_.size(); ++i) SetActiveIfAny(ring_[i].Get(), i < lit);
}

void RegisterGrownUpsButton(engine::Registry& r) {
  r.Register<GrownUpsButton>("GrownUpsButton")
      .Field("_Ring", &GrownUpsButton::ring_)
      .Field("_HoldSeconds", &GrownUpsButton::holdSeconds_)
      .Field("_Panel", &GrownUpsButton::panel_)
      .State("m_Held", &GrownUpsButton::m_Held);
}

}  // namespace game
