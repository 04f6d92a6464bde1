// One still car model in a garage cell: built from a saved record, left to settle on
// its suspension for a second, then frozen as a picture. It also runs the cell's
// open-the-car tap and the two-tap delete badge.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/object.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/background_decode.h"
#include "game/records/mgr_data.h"

namespace engine {
class Registry;
}

namespace game {

class HintHand;
class MS_NewCar;

class PhotoCar final : public engine::Behaviour {
 public:
  enum class State { Default = 0, Open = 1, SureDelete = 2, CanDelete = 3 };
  static inline const engine::EnumNames kStateNames = {
      {"Default", 0}, {"Open", 1}, {"SureDelete", 2}, {"CanDelete", 3}};

  // Designer fields.
  std::vector<std::shared_ptr<engine::Prefab>> wheelPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> topLightPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> rocketPrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> smokePrefabs_;
  std::vector<std::shared_ptr<engine::Prefab>> propPrefabs_;
  engine::WeakRef<engine::GameObject> leftWheel_, rightWheel_;
  engine::WeakRef<engine::WheelJoint2D> leftWheelJoint_, rightWheelJoint_;
  engine::WeakRef<engine::HingeJoint2D> leftWheelSpring_, rightWheelSpring_;
  engine::WeakRef<engine::GameObject> topLight_;
  engine::WeakRef<engine::GameObject> topLightPos_;  // parent of the created roof light
  engine::WeakRef<engine::GameObject> gCenter_;      // its local position is the centre of mass
  engine::WeakRef<engine::GameObject> body_;
  engine::WeakRef<engine::GameObject> bodyCollider_;
  engine::WeakRef<engine::GameObject> mask_;    // tapping it opens the car
  engine::WeakRef<engine::GameObject> delete_;  // the delete badge

  // Run-time state.
  State m_State = State::Default;
  CarRef m_CarData;
  engine::WeakRef<MS_NewCar> m_MgrScene;
  engine::WeakRef<HintHand> m_DeleteHint;

  State GetState() const { return m_State; }
  // Runs the transition; setting the state it already has does nothing.
  void SetState(State state);

  // Builds the model of one car. Indices outside a template list fall back to the first
  // template, and a missing body picture leaves the template's blank body, both with a warning.
  // The body picture is decoded off the main thread: the blank body shows until it arrives.
  void Init(const CarRef& record);
  // Whether the body picture is still on its way.
  bool bodyPending() const { return m_BodyPicture != nullptr; }
  // The body picture at once, read on this thread: for a picture of the car to keep.
  void ShowBodyNow();

  // The delete mode of the whole wall.
  void MSG_ButtonMode(bool canDelete);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OpenCar();
  void ArmDelete();
  void ShowArmed(bool armed);
  void DeleteCar();
  // Every body of the model out of the simulation, every collider off.
  void Freeze();
  void RequestBody();
  void ShowBody(int width, int height, std::vector<engine::Color32> rowsFromBottom);
  // The store's own read, which reports and sets aside a picture that cannot be read.
  void ShowBodyFromStore();
  engine::GameObject* NewWheel(engine::WeakRef<engine::GameObject>& slot, int32_t id,
                               const engine::WeakRef<engine::WheelJoint2D>& joint,
                               const engine::WeakRef<engine::HingeJoint2D>& spring);

  std::shared_ptr<engine::DecodedPicture> m_BodyPicture;  // on its way; null once shown
};

void RegisterPhotoCar(engine::Registry& r);

}  // namespace game
