// The back-key watcher a scene carries: the device back key (escape) quits, opens the
// confirm-leave dialog, or goes back to the title, as the scene sets it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"

namespace engine {
class Registry;
}

namespace game {

class MgrLevel;

class QuitApp final : public engine::Behaviour {
 public:
  enum class BackType { Default = 0, Quit = 1, Title = 2, EXP = 3 };
  static inline const engine::EnumNames kBackTypeNames = {{"Defult", 0}, {"Quit", 1}, {"Title", 2}, {"EXP", 3}};

  BackType backType_ = BackType::Title;

  static constexpr const char* kConfirmView = "Confirm/ConfirmView";

  // The key is read as held, so a long press asks again every frame; the loader
  // refuses the repeats and a dialog that is already open is not opened twice.
  void Update() override;
  // Goes as soon as a change of scene is accepted, so that it cannot start a second one.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenConfirmView();

  engine::WeakRef<MgrLevel> m_Level;
  int m_BeforeLoadToken = 0;
};

void RegisterQuitApp(engine::Registry& r);

}  // namespace game
