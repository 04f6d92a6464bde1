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

namespace game {

class AreaPaint;
class BrushButton;
class CarModel;
class ColorBar;

class MS_Builder final : public MgrScene, public PaintTools {
 public:
  // Scene-editor fields.
  std::vector<engine::WeakRef<engine::GameObject>> _ModeCenters;  // section centres, Paint..Decorate
  engine::WeakRef<engine::GameObject> _LeftModeButton, _RightModeButton;
  engine::WeakRef<engine::GameObject> _Carry;  // the conveyor
  engine::WeakRef<engine::GameObject> _Wall, _BG1, _BG2;
  engine::WeakRef<engine::GameObject> _Wheel;  // parent of the cogwheels
  engine::WeakRef<engine::GameObject> _NextLevel;
  engine::WeakRef<DragRangeObject> _PaintDrag;
  engine::WeakRef<BrushButton> _CurrentBrush;
  engine::WeakRef<ColorBar> _ColorBar;
  std::vector<engine::WeakRef<BrushButton>> _BrushButtons;
  std::vector<engine::WeakRef<engine::GameObject>> _WheelPoses;
  std::vector<std::shared_ptr<engine::Prefab>> _WheelPrefabs;
  std::vector<engine::WeakRef<engine::GameObject>> _DecoratePoses;  // by Decorate::Type
  std::vector<std::shared_ptr<engine::Prefab>> _CarModelsPrefabs;
  std::vector<std::shared_ptr<engine::Prefab>> _RocketsPrefabs, _SmokesPrefabs, _PropsPrefabs, _TopLightsPrefabs;

  // Run-time state.
  BuilderMode m_BuilderMode = BuilderMode::Paint;
  engine::WeakRef<CarModel> _CarModel;
  engine::WeakRef<AreaPaint> _AreaPaint;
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

  bool _Leaving() const { return m_Leaving; }

  BuilderMode _BuilderMode() const { return m_BuilderMode; }
  void _BuilderMode(BuilderMode mode);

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

}  // namespace game
