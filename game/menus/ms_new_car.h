// The garage's scene controller: builds the wall of saved cars from the car store,
// runs the add button and the delete-mode button, and starts the fade-in once every
// model is on the wall.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "game/core/mgr_scene.h"

namespace engine {
class Registry;
}

namespace game {

class Grid;
class Points;

class MS_NewCar final : public MgrScene {
 public:
  // Designer fields.
  engine::WeakRef<engine::GameObject> addButton_;
  engine::WeakRef<Grid> grid_;
  engine::WeakRef<Points> points_;
  // One garage-cell template per car body, indexed by the record's body ID.
  std::vector<std::shared_ptr<engine::Prefab>> carButtonPrefabs_;
  // Whether this renderer is enabled is the delete mode itself.
  engine::WeakRef<engine::Renderer> deleteButton_;

  bool CanDelete() const;
  // Shows or hides the delete-mode picture and tells every cell of the wall.
  void SetCanDelete(bool canDelete);

  // Fills the wall from the car store, then the page dots, then fades in.
  void InitPhotoCars();

  void Start() override;

 private:
  void AddHints();
};

void RegisterMS_NewCar(engine::Registry& r);

}  // namespace game
