// The workshop with its car model, wheels, decorations, conveyor and saving.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_grid.h"
#include "game/core/managers.h"
#include "game/core/mgr_level.h"
#include "tests/game/workshop/builder_scene.h"

using engine::Vec2;
using game::BuilderMode;
using game::CarModel;
using game::Decorate;
using game::Wheel;

namespace {

class WorkshopTest : public test::BuilderScene {
 protected:
  // The conveyor at the wheel section: the wheel slot at world (0, -3).
  void ToWheelSection() {
    Tap({8, 0});
    Seconds(1);
    ASSERT_EQ(builder->GetBuilderMode(), BuilderMode::Wheel);
  }
};

TEST_F(WorkshopTest, ThreeRightClicksReachTheDecorationsAndClicksDuringAMoveAreIgnored) {
  Build();
  Tap({8, 0});
  EXPECT_EQ(builder->GetBuilderMode(), BuilderMode::Wheel);
  EXPECT_TRUE(builder->m_CanWheelRot);
  Tap({8, 0});  // the conveyor still moves: the arrows are dead
  EXPECT_EQ(builder->GetBuilderMode(), BuilderMode::Wheel);
  Seconds(1);
  EXPECT_FALSE(builder->m_CanWheelRot);
  EXPECT_NEAR(carry->transform().position().x, -20, 1e-3f);
  Tap({8, 0});
  Seconds(1);
  Tap({8, 0});
  Seconds(1);
  EXPECT_EQ(builder->GetBuilderMode(), BuilderMode::Decorate);
  EXPECT_NEAR(carry->transform().position().x, -60, 1e-3f);
  // Over the last section the faded right arrow finds no section: nothing happens, and
  // the left arrow still works.
  Tap({8, 0});
  Frames(2);
  EXPECT_EQ(builder->GetBuilderMode(), BuilderMode::Decorate);
  EXPECT_TRUE(right->GetComponent<engine::UIButton>()->hasOnClick());
  Tap({-8, 0});
  EXPECT_EQ(builder->GetBuilderMode(), BuilderMode::Paster);
}

TEST_F(WorkshopTest, AWheelLetGoBeforeItMovedTwoGlidesBackWithOnlyThePressSound) {
  Build();
  ToWheelSection();
  Wheel* wheel = SlotWheel();
  ASSERT_NE(wheel, nullptr);
  const int soundsBefore = SoundsPlayed();
  const int wheelsBefore = static_cast<int>(builder->wheelPoses_[0]->GetComponentsInChildren<Wheel>().size());
  DragTo({0, -3}, {1.5f, -3}, 6);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Carry);
  Seconds(0.5f);
  EXPECT_NEAR(wheel->transform().localPosition().x, 0, 1e-4f);
  EXPECT_EQ(static_cast<int>(builder->wheelPoses_[0]->GetComponentsInChildren<Wheel>().size()), wheelsBefore);
  EXPECT_EQ(SoundsPlayed() - soundsBefore, 1);
  EXPECT_EQ(Played("factory_press"), 1);
}

TEST_F(WorkshopTest, AWheelDraggedAwayLeavesItsBaseAndANewOneRisesThenItFallsAndGoes) {
  Build();
  ToWheelSection();
  Wheel* wheel = SlotWheel();
  ASSERT_NE(wheel, nullptr);
  engine::GameObject* holder = wheel->gameObject()->parent();
  DragTo({0, -3}, {6, 3}, 12, false);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Drag);
  EXPECT_EQ(builder->wheelPoses_[0]->transform().childCount(), 1);
  Seconds(0.35f);
  ASSERT_EQ(builder->wheelPoses_[0]->transform().childCount(), 2);  // the replacement
  Seconds(0.6f);
  EXPECT_NEAR(builder->wheelPoses_[0]->transform().GetChild(1)->localPosition().y, 0, 1e-4f);
  Up({6, 3});
  EXPECT_EQ(wheel->GetState(), Wheel::State::Drop);
  engine::WeakRef<engine::GameObject> gone = holder;
  Seconds(2.1f);
  EXPECT_FALSE(gone);
}

TEST_F(WorkshopTest, AWheelNearBothPlacesIsTakenForTheLeftOne) {
  Build();
  // Mounted wheels 4 apart: the midpoint is within reach of both only with a larger reach.
  car->m_RecWheelDistance = 2.5f;
  engine::GameObject* probe = engine::GameObject::Create("Probe");
  probe->transform().SetPosition({0, -1, 0});
  EXPECT_EQ(car->RecWheelDistance(&probe->transform()), CarModel::RecResult::Left);
  EXPECT_EQ(car->leftWheel_->GetAppearState(), Wheel::AppearState::Disappear);
  EXPECT_EQ(car->rightWheel_->GetAppearState(), Wheel::AppearState::Appear);
  probe->transform().SetPosition({0, 5, 0});
  EXPECT_EQ(car->RecWheelDistance(&probe->transform()), CarModel::RecResult::None);
  EXPECT_EQ(car->leftWheel_->GetAppearState(), Wheel::AppearState::Appear);
}

TEST_F(WorkshopTest, AWheelLetGoByTheLeftWheelSnapsOnAndReplacesIt) {
  Car().leftWheelID_ = 1;  // the conveyor offers kind 0
  Build();
  ToWheelSection();
  Wheel* wheel = SlotWheel();
  Wheel* oldLeft = car->leftWheel_.Get();
  ASSERT_TRUE(wheel && oldLeft);
  ASSERT_EQ(oldLeft->id_, 1);
  // From the slot (0, -3) beyond 2 units, then let go 0.5 from the left wheel (-2, -1).
  DragTo({0, -3}, {-1.5f, -0.9f}, 12, false);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Drag);
  EXPECT_EQ(oldLeft->GetAppearState(), Wheel::AppearState::Disappear);  // shown as the one replaced
  EXPECT_EQ(car->rightWheel_->GetAppearState(), Wheel::AppearState::Appear);
  Up({-1.5f, -0.9f});
  ASSERT_EQ(wheel->GetState(), Wheel::State::PreBinding);
  EXPECT_EQ(Car().leftWheelID_, 0);  // written when the binding starts
  engine::WeakRef<Wheel> old = oldLeft;
  EXPECT_TRUE(old);
  EXPECT_EQ(Played("confirm_studio"), 0);
  Seconds(0.4f);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Binding);
  EXPECT_EQ(car->leftWheel_.Get(), wheel);
  EXPECT_FALSE(old);
  EXPECT_EQ(wheel->transform().parent(), &car->transform());
  EXPECT_NEAR(Where(wheel).x, -2, 0.05f);
  EXPECT_NEAR(Where(wheel).y, -1, 0.05f);
  EXPECT_EQ(Played("confirm_studio"), 1);
  // A fresh wheel rose into the slot, bound or not.
  EXPECT_NE(SlotWheel(), nullptr);
  EXPECT_NE(SlotWheel(), wheel);

  // Mounted, it ignores presses.
  const int presses = Played("factory_press");
  DragTo(Where(wheel), {5, 5}, 6);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Binding);
  EXPECT_EQ(Played("factory_press"), presses);
}

// A record naming kinds the workshop does not have gets the first kind of each, so the
// car still has both wheels and keeps its decoration.
TEST_F(WorkshopTest, KindsMissingFromTheListsComeBackAsTheFirstKind) {
  Car().leftWheelID_ = 9;
  Car().rockets_ = {game::DecorateData{7, {1, 0.5f, 0}, engine::Quat::Euler(0, 0, 0), 40}};
  Build();
  ASSERT_TRUE(car->leftWheel_);
  EXPECT_EQ(car->leftWheel_->id_, 0);
  EXPECT_EQ(car->leftWheel_->GetState(), Wheel::State::Binding);
  auto pieces = car->gameObject()->GetComponentsInChildren<Decorate>();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->id_, 0);
  EXPECT_TRUE(Logged("No wheel template 9: the first is used"));
  EXPECT_TRUE(Logged("template 7: the first is used"));
}

TEST_F(WorkshopTest, TheRecordComesBackOnTheCar) {
  Car().id_ = 1;
  Car().leftWheelID_ = 1;
  Car().rightWheelID_ = 0;
  Car().topLightID_ = -1;
  game::DecorateData rocket{0, {1, 0.5f, 0}, engine::Quat::Euler(0, 0, 30), 40};
  game::DecorateData smoke{1, {-1, 0.2f, 0}, engine::Quat::Euler(0, 0, -10), 41};
  Car().rockets_ = {rocket};
  Car().smokes_ = {smoke};
  builderGo->SetActive(true);
  car = builder->carModel_.Get();
  auto tex = std::make_shared<engine::Texture>(8, 4);
  builder->areaPaint_->paintTex_ = tex;
  Frames(2);
  auto pieces = car->gameObject()->GetComponentsInChildren<Decorate>();
  ASSERT_EQ(pieces.size(), 2u);
  for (Decorate* d : pieces) {
    EXPECT_EQ(d->GetState(), Decorate::State::Carry) << "bound only 0.1 s later";
    EXPECT_NEAR(d->transform().localScale().x, 0.9f, 1e-5f);
  }
  EXPECT_NEAR(pieces[0]->transform().localPosition().x, 1, 1e-5f);
  EXPECT_NEAR(pieces[0]->transform().localEulerAngles().z, 30, 1e-3f);
  EXPECT_EQ(pieces[0]->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 40);
  Seconds(0.15f);
  for (Decorate* d : pieces) EXPECT_EQ(d->GetState(), Decorate::State::Binding);
  EXPECT_EQ(Played("confirm_studio"), 0);  // loaded pieces bind silently
  EXPECT_EQ(car->leftWheel_->id_, 1);
  EXPECT_EQ(car->leftWheel_->GetState(), Wheel::State::Binding);
  EXPECT_FALSE(car->topLight_);
  EXPECT_EQ(builder->m_BindingDecorates.size(), 2u);
  // On the car, so not offered again.
  EXPECT_TRUE(builder->m_RocketsList.empty());
  EXPECT_EQ(builder->m_SmokesList, (std::vector<int>{0}));
}

TEST_F(WorkshopTest, SavingListsDecorationsFromTheHighestAndStoresTheTilt) {
  Car().props_ = {{0, {0, -0.3f, 0}, {}, 0}};
  Car().rockets_ = {{0, {1, 0.8f, 0}, {}, 0}};
  Car().smokes_ = {{0, {-1, 0.1f, 0}, {}, 0}, {1, {0.5f, 1.2f, 0}, {}, 0}};
  Build();
  ASSERT_EQ(builder->m_BindingDecorates.size(), 4u);
  builder->SaveCar();
  EXPECT_EQ(Car().smokes_.size(), 2u);
  ASSERT_EQ(Car().rockets_.size(), 1u);
  ASSERT_EQ(Car().props_.size(), 1u);
  // By height: smoke 1 (1.2), rocket (0.8), smoke 0 (0.1), prop (-0.3).
  EXPECT_EQ(Car().smokes_[0].id_, 1);
  EXPECT_EQ(Car().smokes_[0].ord_, 35);
  EXPECT_EQ(Car().rockets_[0].ord_, 36);
  EXPECT_EQ(Car().smokes_[1].ord_, 37);
  EXPECT_EQ(Car().props_[0].ord_, 38);
  EXPECT_NEAR(Car().rockets_[0].pos_.y, 0.8f, 1e-5f);

  car->transform().SetEulerAngles({0, 0, 350});
  builder->SetBuilderMode(BuilderMode::End);
  EXPECT_NEAR(game::Mgr::Data()->incline_, -10, 1e-3f);
}

TEST_F(WorkshopTest, ASaveKeepsWhatIsOnTheCarAndNothingTheChildTookOff) {
  // Left in the first tenth of a second, a reopened car keeps the decorations it came with.
  Car().props_ = {{0, {0, 0.5f, 0}, {}, 40}};
  Car().rockets_ = {{0, {1, 0.8f, 0}, {}, 41}};
  builderGo->SetActive(true);
  car = builder->carModel_.Get();
  builder->areaPaint_->paintTex_ = std::make_shared<engine::Texture>(8, 4);
  Frames(2);
  ASSERT_EQ(car->gameObject()->GetComponentsInChildren<Decorate>().size(), 2u);
  builder->SaveCar();
  ASSERT_EQ(Car().props_.size(), 1u) << "not yet bound, still the car's";
  ASSERT_EQ(Car().rockets_.size(), 1u);
  EXPECT_NEAR(Car().props_[0].pos_.y, 0.5f, 1e-5f);

  // Held off the car, then falling away: gone from the record either way.
  Seconds(0.2f);
  Decorate* prop = nullptr;
  for (Decorate* d : car->gameObject()->GetComponentsInChildren<Decorate>())
    if (d->type_ == Decorate::Type::prop) prop = d;
  ASSERT_TRUE(prop && prop->GetState() == Decorate::State::Binding);
  Down(Where(prop));
  for (int i = 1; i <= 8; ++i) Move({0, 0.5f + i});
  ASSERT_EQ(prop->GetState(), Decorate::State::Drag);
  builder->SaveCar();
  EXPECT_TRUE(Car().props_.empty()) << "held by a finger";
  EXPECT_EQ(Car().rockets_.size(), 1u);
  Up({0, 8.5f});
  ASSERT_EQ(prop->GetState(), Decorate::State::Drop);
  builder->SaveCar();
  EXPECT_TRUE(Car().props_.empty()) << "falling away";
  EXPECT_EQ(Car().rockets_.size(), 1u);
}

TEST_F(WorkshopTest, ARoofLightThrownAwayIsNotSavedButOneStillOnTheCarIs) {
  Car().topLightID_ = 1;
  Build();
  Decorate* light = car->topLight_.Get();
  ASSERT_TRUE(light && light->GetState() == Decorate::State::Binding);
  const engine::Vec2 at = Where(light);
  Down(at);
  for (int i = 1; i <= 8; ++i) Move({at.x + i, at.y + i});
  EXPECT_EQ(Car().topLightID_, 1) << "still held";
  Up({at.x + 8, at.y + 8});
  ASSERT_EQ(light->GetState(), Decorate::State::Drop);
  EXPECT_EQ(Car().topLightID_, -1);
}

TEST_F(WorkshopTest, PauseAndQuitSaveTheSameRecordAndLeavingSavesOnce) {
  Build();
  game::MgrData* data = game::Mgr::Data();
  EXPECT_TRUE(data->carDatas_.empty());
  engine->SetPaused(true);
  ASSERT_EQ(data->carDatas_.size(), 1u);
  const std::string picture = Car().bodyName_;
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(std::filesystem::exists(dataDir / picture));
  engine->SetPaused(false);
  engine->NotifyQuit();
  EXPECT_EQ(data->carDatas_.size(), 1u);
  // Each save lists a new picture in place of the last one.
  EXPECT_NE(Car().bodyName_, picture);
  EXPECT_TRUE(std::filesystem::exists(dataDir / Car().bodyName_));
  EXPECT_FALSE(std::filesystem::exists(dataDir / picture));
  EXPECT_EQ(builder->m_Saves, 2);
  game::Mgr::Level()->Event_BeforeLoad.Raise("selectexp");
  game::Mgr::Level()->Event_BeforeLoad.Raise("selectexp");
  EXPECT_EQ(builder->m_Saves, 3);
  EXPECT_EQ(data->carDatas_.size(), 1u);
}

TEST_F(WorkshopTest, ASingleRocketLeavesItsSlotEmptyUntilItComesBack) {
  Build();
  Seconds(0.6f);
  Decorate* rocket = SlotPiece(Decorate::Type::Rocket);
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(builder->m_RocketsList, (std::vector<int>{0}));
  // Taken out of its slot: no other rocket to offer.
  rocket->SetState(Decorate::State::PreDrag);
  rocket->SetState(Decorate::State::Drag);
  Seconds(0.6f);
  EXPECT_EQ(SlotPiece(Decorate::Type::Rocket), nullptr);
  // Dropped: it comes back into the slot.
  rocket->SetState(Decorate::State::Drop);
  Seconds(1.6f);
  Decorate* again = SlotPiece(Decorate::Type::Rocket);
  ASSERT_NE(again, nullptr);
  // Bound: the slot stays empty.
  again->SetState(Decorate::State::PreDrag);
  again->SetState(Decorate::State::Drag);
  again->transform().SetPosition({0, 0, 0});
  again->SetState(Decorate::State::Binding);
  Seconds(0.6f);
  EXPECT_TRUE(builder->m_RocketsList.empty());
  EXPECT_EQ(SlotPiece(Decorate::Type::Rocket), nullptr);
  EXPECT_EQ(again->transform().parent(), &car->transform());
}

TEST_F(WorkshopTest, ASlotEmptiedWithTwoFingersIsRefilledWithTheKindThrownAway) {
  Build();
  Seconds(0.6f);
  auto take = [](Decorate* d) {
    d->SetState(Decorate::State::PreDrag);
    d->SetState(Decorate::State::Drag);
  };
  Decorate* first = SlotPiece(Decorate::Type::Smoke);
  ASSERT_TRUE(first && first->id_ == 0);
  take(first);
  first->transform().SetPosition({0, 0, 0});
  first->SetState(Decorate::State::Binding);
  Seconds(0.6f);
  Decorate* second = SlotPiece(Decorate::Type::Smoke);
  ASSERT_TRUE(second && second->id_ == 1);
  take(second);  // one finger holds the last kind: nothing else to offer
  Seconds(0.6f);
  ASSERT_EQ(SlotPiece(Decorate::Type::Smoke), nullptr);
  // The other finger pulls the first smoke off the car and throws it away.
  first->SetState(Decorate::State::Drag);
  first->SetState(Decorate::State::Drop);
  Seconds(1.6f);
  Decorate* offered = SlotPiece(Decorate::Type::Smoke);
  ASSERT_NE(offered, nullptr) << "the slot stood empty with two kinds in its queue";
  EXPECT_EQ(offered->id_, 0) << "not the kind the first finger still holds";
  // The held one thrown away too: the slot already holds a piece, so nothing more comes.
  second->SetState(Decorate::State::Drop);
  Seconds(1.6f);
  int smokes = 0;
  for (Decorate* d : builder->decoratePoses_[1]->GetComponentsInChildren<Decorate>())
    if (d->type_ == Decorate::Type::Smoke) ++smokes;
  EXPECT_EQ(smokes, 1);
}

TEST_F(WorkshopTest, ABodyWithoutRoofLightOffersThreeSlotsAndNoRoofLight) {
  Car().id_ = 2;
  Car().topLightID_ = -1;
  engine::GameObject* row = builder->decoratePoses_[0]->parent();
  auto* grid = row->AddComponent<engine::UIGrid>();
  grid->SetEnabled(false);
  engine::WeakRef<engine::GameObject> roofSlot = builder->decoratePoses_[3];
  Build();
  EXPECT_FALSE(roofSlot);
  EXPECT_TRUE(builder->m_TopLightList.empty());
  EXPECT_EQ(grid->cellWidth, 4);
  const float before = builder->decoratePoses_[1]->transform().localPosition().x;
  Seconds(1.1f);
  // Laid out again, four apart.
  EXPECT_NE(builder->decoratePoses_[1]->transform().localPosition().x, before);
  EXPECT_NEAR(builder->decoratePoses_[1]->transform().localPosition().x -
                  builder->decoratePoses_[0]->transform().localPosition().x,
              4, 1e-4f);
  EXPECT_EQ(builder->m_SmokesList.size(), 2u);
}

TEST_F(WorkshopTest, ADecorationBindsWhereItIsOrSlidesOntoTheNearestSurface) {
  Build();
  Seconds(0.6f);
  // Let go with the attach point on the body: binds in place.
  Decorate* smoke = SlotPiece(Decorate::Type::Smoke);
  ASSERT_NE(smoke, nullptr);
  smoke->SetState(Decorate::State::PreDrag);
  smoke->SetState(Decorate::State::Drag);
  smoke->transform().SetPosition({0.5f, 0.5f, 0});
  smoke->m_RecPosOverCarBody = true;
  smoke->SetState(Decorate::State::Binding);
  Seconds(0.4f);
  EXPECT_NEAR(Where(smoke).x, 0.5f, 1e-4f);
  EXPECT_NEAR(Where(smoke).y, 0.5f, 1e-4f);
  // Only the recognition area on the body: the attach point (0.5 below the piece)
  // slides to the nearest surface, here the top edge 1.0 below, and 0.1 into it.
  Decorate* prop = SlotPiece(Decorate::Type::prop);
  ASSERT_NE(prop, nullptr);
  prop->SetState(Decorate::State::PreDrag);
  prop->SetState(Decorate::State::Drag);
  prop->transform().SetPosition({0.2f, 2.5f, 0});
  prop->SetState(Decorate::State::PreBinding);
  Seconds(0.2f);
  EXPECT_EQ(prop->GetState(), Decorate::State::PreBinding);
  Seconds(0.2f);
  EXPECT_EQ(prop->GetState(), Decorate::State::Binding);
  EXPECT_NEAR(Where(prop).x, 0.2f, 1e-3f);
  EXPECT_NEAR(Where(prop).y, 1.4f, 1e-3f);
  // With nothing of the body around, the piece falls instead.
  Decorate* smoke2 = SlotPiece(Decorate::Type::Smoke);
  Seconds(0.6f);
  smoke2 = SlotPiece(Decorate::Type::Smoke);
  ASSERT_NE(smoke2, nullptr);
  smoke2->layerMask_ = 1 << 12;
  smoke2->SetState(Decorate::State::PreDrag);
  smoke2->SetState(Decorate::State::Drag);
  smoke2->SetState(Decorate::State::PreBinding);
  EXPECT_EQ(smoke2->GetState(), Decorate::State::Drop);
}

TEST_F(WorkshopTest, DraggingADecorationOffTheCarPausesPaintingUntilRelease) {
  Car().props_ = {{0, {0, 0.5f, 0}, {}, 0}};
  Build();
  Decorate* prop = car->gameObject()->GetComponentInChildren<Decorate>();
  ASSERT_TRUE(prop && prop->GetState() == Decorate::State::Binding);
  Down(Where(prop));
  EXPECT_EQ(prop->GetState(), Decorate::State::Drag);
  EXPECT_TRUE(builder->areaPaint_->m_IsPause);
  for (int i = 1; i <= 8; ++i) Move({0, 0.5f + i});
  Up({0, 8.5f});
  EXPECT_FALSE(builder->areaPaint_->m_IsPause);
  EXPECT_EQ(prop->GetState(), Decorate::State::Drop);
  engine::WeakRef<Decorate> gone = prop;
  Seconds(1.1f);
  EXPECT_FALSE(gone);
  Seconds(0.6f);
  EXPECT_NE(SlotPiece(Decorate::Type::prop), nullptr);  // its empty slot is refilled
}

}  // namespace

namespace {

// From the finish tap on, what the workshop saved is what stays: a piece held at the tap and
// let go on the car afterwards is not bound, shown or cheered, and the car in memory is the
// car on the disk.
TEST_F(WorkshopTest, NothingLetGoOnTheCarAfterTheFinishTapChangesIt) {
  Car().props_ = {{0, {0, 0.5f, 0}, {}, 0}};
  Build();
  Decorate* prop = car->gameObject()->GetComponentInChildren<Decorate>();
  ASSERT_TRUE(prop && prop->GetState() == Decorate::State::Binding);
  Down(Where(prop));  // finger 0 lifts the prop off the car
  for (int i = 1; i <= 4; ++i) Move({0.2f * i, 0.5f});
  ASSERT_EQ(prop->GetState(), Decorate::State::Drag);

  Down({6, 8}, 1);  // finger 1 taps the finish button
  Up({6, 8}, 1);
  ASSERT_EQ(builder->GetBuilderMode(), BuilderMode::End);
  ASSERT_EQ(builder->m_Saves, 1);
  game::MgrData* data = game::Mgr::Data();
  ASSERT_EQ(data->carDatas_.size(), 1u);
  EXPECT_TRUE(data->carDatas_[0]->props_.empty()) << "saved as the child saw it: the prop in the hand";

  const int cheersBefore = Played("confirm_studio");
  for (int i = 1; i <= 4; ++i) Move({0.8f - 0.2f * i, 0.5f});  // back over the car ...
  Up({0, 0.5f});                                                // ... and let go there
  Seconds(0.4f);
  EXPECT_NE(prop->GetState(), Decorate::State::Binding);
  EXPECT_NE(prop->GetState(), Decorate::State::PreBinding);
  EXPECT_EQ(Played("confirm_studio"), cheersBefore);
  EXPECT_TRUE(Car().props_.empty());
  EXPECT_EQ(builder->m_Saves, 1);
}

// A wheel held at the home tap and let go on the wheel place stays off the car: the record
// in memory keeps the wheel that was saved.
TEST_F(WorkshopTest, AWheelLetGoAfterLeavingIsNotMounted) {
  Car().leftWheelID_ = 1;  // the conveyor offers kind 0
  Build();
  ToWheelSection();
  Wheel* wheel = SlotWheel();
  ASSERT_NE(wheel, nullptr);
  DragTo({0, -3}, {-1.5f, -0.9f}, 12, false);
  ASSERT_EQ(wheel->GetState(), Wheel::State::Drag);
  ASSERT_TRUE(game::Mgr::Level()->Load("newcar", 0.3f));  // as the home button loads
  ASSERT_EQ(builder->m_Saves, 1);
  Up({-1.5f, -0.9f});  // 0.5 from the left wheel: it would snap on
  Seconds(0.2f);
  EXPECT_EQ(wheel->GetState(), Wheel::State::Drag);
  EXPECT_EQ(Car().leftWheelID_, 1);
  EXPECT_EQ(Played("confirm_studio"), 0);
  ASSERT_EQ(game::Mgr::Data()->carDatas_.size(), 1u);
  EXPECT_EQ(game::Mgr::Data()->carDatas_[0]->leftWheelID_, 1);
}

}  // namespace
