// The workshop scene's controller: a long conveyor with four sections (painting,
// wheels, stickers, decorations) that slides past the car, arrow buttons between
// them, decoration slots refilled one piece at a time, the drawing order of the
// decorations on the car, and the saving of the car whenever the workshop is left
// or the app goes to the background.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/core/mgr_scene.h"
#include "game/paint/paint_tools.h"
#include "game/workshop/builder_mode.h"
#include "game/workshop/decorate.h"
#include "game/workshop/drag_range_object.h"

namespace engine {
class Registry;
}

namespace game {

class AreaPaint;
class BrushButton;
class CarModel;
class ColorBar;

class MS_Builder final : public MgrScene, public PaintTools {
 public:
  // Scene-editor fields.
  std::vector<engine::WeakRef<engine::GameObject>> modeCenters_;  // section centres, Paint..Decorate
  engine::WeakRef<engine::GameObject> leftModeButton_, rightModeButton_;
  engine::WeakRef<engine::GameObject> carry_;  // the conveyor
  engine::WeakRef<engine::GameObject> wall_, bg1_, bg2_;
  engine::WeakRef<engine::GameObject> wheel_;  // parent of the cogwheels
  engine::WeakRef<engine::GameObject> nextLevel_;
  engine::WeakRef<DragRangeObject> paintDrag_;
  engine::WeakRef<BrushButton> currentBrush_;
  engine::WeakRef<ColorBar> colorBar_;
  std::vector<engine::WeakRef<BrushButton>> brushButtons_;
  std::vector<engine::WeakRef<engine::GameObject>> wheelPoses_;
  std::vector<std::shared_ptr<engine::Prefab>> wheelPrefabs_;
  std::vector<engine::WeakRef<engine::GameObject>> decoratePoses_;  // by Decorate::Type
  std::vector<std::shared_ptr<engine::Prefab>> carModelsPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> rocketsPrefabs_, smokesPrefabs_, propsPrefabs_, topLightsPrefabs_;

  // Run-time state.
  BuilderMode m_BuilderMode = BuilderMode::Paint;
  engine::WeakRef<CarModel> carModel_;
  engine::WeakRef<AreaPaint> areaPaint_;
  std::vector<int> m_RocketsList, m_SmokesList, m_PropsList, m_TopLightList;  // offer queues
  // Per decoration type: its slot holds a piece or one is on its way. Two fingers can empty
  // a slot while its queue holds several kinds, so the queue's length cannot tell.
  std::array<bool, 4> m_SlotTaken{};
  std::vector<engine::WeakRef<Decorate>> m_BindingDecorates;                 // drawing order
  std::vector<engine::WeakRef<engine::Collider2D>> m_CarryColliders;
  std::vector<engine::WeakRef<engine::GameObject>> m_Wheels;  // the cogwheels
  bool m_CanWheelRot = false;
  int m_WheelRotDir = 1;
  int m_MinSpriteOrder = 35;
  int m_Saves = 0;  // saves of the car made by this workshop
  // From the moment the loader accepts a scene change out of the workshop: no piece, tool
  // or sticker takes a touch, so the car saved is the car the child saw when leaving.
  bool m_Leaving = false;
  // What the hints watch: the car's left wheel when the wheel section first showed, and
  // where the colour belt stood when its hint first looked.
  engine::WeakRef<engine::GameObject> m_FirstWheel;
  std::optional<float> m_BeltStart;

  bool IsLeaving() const { return m_Leaving; }

  BuilderMode GetBuilderMode() const { return m_BuilderMode; }
  void SetBuilderMode(BuilderMode mode);

  void CreateNextDecorate(Decorate::Type type, int currentID = -1);
  void CreateNextDecorate(Decorate* d);
  void BindingDecorate(Decorate* d);
  void DestroyDecorate(Decorate* d);
  // -1 when a's attach point is higher than b's, else +1.
  static int DecorateCompare(const Decorate* a, const Decorate* b);

  // The decorations into the record, then the record and the painted body into the store.
  void SaveCar();
  std::vector<int>* Queue(Decorate::Type type);
  const std::vector<std::shared_ptr<engine::Prefab>>* Prefabs(Decorate::Type type) const;

  // The paint tools' view of the workshop.
  AreaPaint* ToolPainter() const override;
  ColorBar* ToolColorBar() const override;
  std::vector<BrushButton*> ToolButtons() const override;
  void ToolSelected(BrushButton* button) override;
  bool ToolsTakeTouches() const override { return !m_Leaving; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void OnBeforeLoad(const std::string& levelName);
  // Stops every touch of the workshop, and prints a sticker let go on the car just before.
  void Leave();
  // The index of the body template the car is shown with; -1 when there is none.
  int ShownBody() const;
  void CheckCarID();
  void InitModeButton();
  void ClearModeButtons();
  void OnRightClick();
  void OnLeftClick();
  void OnNextLevelClick();
  void InitDecorateLists();
  void InitDecorates();
  void AddBindingDecorate(Decorate* d);
  void SaveDecoratesData();
  void CarryMove(engine::Vec3 target);
  void OnCarryMoveEnd();
  void SelectFirstBrush();
  void AddHints();
  void NudgeBelt();

  int m_BeforeLoadToken = 0;
  bool m_Subscribed = false;
};

void RegisterMS_Builder(engine::Registry& r);

}  // namespace game
