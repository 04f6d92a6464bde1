// The garage: the wall built from the store, paging by swipes, the two-tap delete and
// opening a car, and the models that settle and then stand still.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_button.h"
#include "game/core/fade_scene.h"
#include "game/core/managers.h"
#include "game/menus/finish_badges.h"
#include "game/menus/grid.h"
#include "game/menus/grid_drag.h"
#include "game/menus/menus_util.h"
#include "game/menus/ms_new_car.h"
#include "game/menus/photo_car.h"
#include "game/menus/points.h"
#include "tests/game/menus/menus_fixture.h"

using game::Grid;
using game::MS_NewCar;
using game::PhotoCar;
using game::Points;

namespace {

// The fixture drives the real garage scene. OpenGarage fills the store, loads the scene and keeps
// hold of its parts; the other helpers act on those parts. Tests that need unusual records do the
// same steps themselves, because the records must be changed between saving and loading.
class GarageTest : public test::MenusFixture {
 protected:
  // The garage with `cars` saved cars, run until the wall is built.
  void OpenGarage(int cars) {
    // The order matters: the app must have read its list before cars are added, and the cars must
    // be in the store before the scene loads, since the wall is built from it.
    StartApp();
    Frames(1);  // the store reads its list
    SaveCars(cars);
    LoadScene("newcar");
    RunFor(0.2);
    WaitForBackgroundWork();
    Frames(1);  // the decoded pictures are taken
    scene = game::FindFirstOfType<MS_NewCar>();
    // GoogleTest's ASSERT macros need a function that returns void, so this helper hands its
    // results over through the members.
    ASSERT_NE(scene, nullptr);
    grid = scene->grid_.Get();
    points = scene->points_.Get();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(points, nullptr);
  }
  // The item is looked up afresh on each call, so after a deletion the same index names the car
  // that moved up into that place. An index past the end throws from at(); a cell already gone
  // gives null.
  PhotoCar* Car(size_t item) {
    engine::GameObject* cell = grid->m_Items.at(item).Get();
    return cell ? cell->GetComponentInChildren<PhotoCar>(true) : nullptr;
  }
  // A dot is lit by its renderer being enabled. The dot object exists for each page either way, so
  // counting dots and counting lit dots are separate checks.
  bool DotLit(size_t i) {
    return points->m_Points.at(i)->GetComponent<engine::SpriteRenderer>()->enabled();
  }
  // At rest on page n the wall stands at minus n page lengths, so 0 is the first page and later
  // pages lie further left.
  float WallX() { return grid->transform().localPosition().x; }
  // Calls the handler directly, without the pointer or any hit test, so it works on a button a
  // finger could not reach. Tests about taps against swipes inject pointer events instead.
  void Click(engine::GameObject* o) { o->GetComponent<engine::UIButton>()->OnClick(); }
  void ToggleDeleteMode() { Click(scene->deleteButton_->gameObject()); }
  // Puts the wall where a finger would have left it and sends just the end of the gesture, so what
  // is tested is the choice of page on release. The shift is in world units, negative towards
  // later pages.
  void Swipe(float wallShift) {
    engine::Vec3 p = grid->transform().localPosition();
    grid->transform().SetLocalPosition({p.x + wallShift, 0, 0});
    engine::DragGesture end;
    end.phase = engine::GesturePhase::Ended;
    grid->OnDrag(end);
  }

  // Plain pointers that own nothing, null until OpenGarage has run. A test that loads the scene by
  // itself must set grid before it calls Car.
  MS_NewCar* scene = nullptr;
  Grid* grid = nullptr;
  Points* points = nullptr;
};

TEST_F(GarageTest, AnEmptyStoreGivesAnEmptyWallWithoutDotsAndStillFadesIn) {
  OpenGarage(0);
  EXPECT_TRUE(grid->m_Items.empty());
  EXPECT_EQ(grid->PageCount(), 0);
  EXPECT_TRUE(points->m_Points.empty());
  // A negative direction means the veil is lifting; an empty wall must not hold the fade back.
  EXPECT_LT(game::FadeScene::Fade()->m_Dir, 0);
}

TEST_F(GarageTest, TwentySevenCarsFillSevenPagesAndLightTheFirstDot) {
  OpenGarage(27);
  // The width of a 2048 by 1536 screen in world units, with 15.36 units to its height: 20.48. One
  // page is exactly one screen wide.
  const float page = 2048.0f / 1536.0f * 15.36f;
  EXPECT_FLOAT_EQ(grid->m_PageLength, page);
  ASSERT_EQ(grid->m_Items.size(), 27u);
  // Four cells to a page: 27 cars fill six pages and leave three for a seventh.
  EXPECT_EQ(grid->PageCount(), 7);
  ASSERT_EQ(points->m_Points.size(), 7u);
  EXPECT_TRUE(DotLit(0));
  EXPECT_EQ(points->LitCount(), 1);
  // The last page holds cars 24 to 26 in its first three cells, top row first.
  const engine::Vec3 last[] = {{-1.5f + 6 * page, 1, 0}, {1.5f + 6 * page, 1, 0}, {-1.5f + 6 * page, -1, 0}};
  // Item 24 is the first of page 6, as 24 / 4 = 6, and that page starts 6 * 20.48 = 122.88 to the
  // right. Its first cell is therefore at x = 121.38 and its second at 124.38.
  for (int k = 0; k < 3; ++k) {
    engine::Vec3 p = grid->m_Items[24 + k]->transform().localPosition();
    EXPECT_NEAR(p.x, last[k].x, 1e-4) << k;
    EXPECT_NEAR(p.y, last[k].y, 1e-4) << k;
  }
  // The newest car stands first: the store keeps it first.
  EXPECT_EQ(Car(0)->m_CarData, game::Mgr::Data()->carDatas_.front());
}

// Uses a bare grid with no garage scene around it. The second and third cells tell the two orders
// apart: by rows the second cell is to the right of the first, by columns it is below.
TEST_F(GarageTest, CellsFillAPageByRowsOrByColumns) {
  struct Case {
    Grid::SortType sort;
    engine::Vec2 second, third;
  } cases[] = {{Grid::SortType::Horizontal, {1.5f, 1}, {-1.5f, -1}}, {Grid::SortType::Vertical, {-1.5f, -1}, {1.5f, 1}}};
  for (const Case& c : cases) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    Grid* g = wall->AddComponent<Grid>();
    g->sortType_ = c.sort;
    for (int i = 0; i < 3; ++i) g->AddItem(engine::GameObject::Create("Cell"));
    // Positions are read with no frame in between, so AddItem must place the cell at once.
    EXPECT_EQ(g->m_Items[1]->transform().localPosition().xy(), c.second);
    EXPECT_EQ(g->m_Items[2]->transform().localPosition().xy(), c.third);
    EXPECT_EQ(g->m_Items[2]->parent(), wall);
    engine::DestroyImmediate(wall);
  }
}

// The cases bracket the threshold between 0.15 and 0.3 of a page, about 3.1 and 6.1 units. Five
// cars give two pages, so pages 0 and 1 are both ends of the wall, where even a 0.9 shift must
// turn nothing and play no sound.
TEST_F(GarageTest, ASwipeTurnsThePageOnlyPastTheThresholdAndNeverOffTheEnds) {
  struct Case {
    const char* what;
    int startPage;
    float shift;  // fraction of a page; negative moves the wall left (to later pages)
    int page;
    int flips;
  } cases[] = {
      {"short to the left", 0, -0.15f, 0, 0},  {"short to the right", 1, 0.15f, 1, 0},
      {"long to the left", 0, -0.3f, 1, 1},    {"long to the right", 1, 0.3f, 0, 1},
      {"left on the last page", 1, -0.9f, 1, 0}, {"right on page 0", 0, 0.9f, 0, 0},
  };
  OpenGarage(5);
  const float page = grid->m_PageLength;
  for (const Case& c : cases) {
    // The page number and the wall's position are set together, so each case starts from rest on
    // its page, whatever the case before it left behind.
    grid->SetCurrentPage(c.startPage);
    grid->transform().SetLocalPosition({-c.startPage * page, 0, 0});
    // The sound count runs on through the cases, so each one compares against its own start.
    const int before = Sounds("card_flip");
    Swipe(c.shift * page);
    EXPECT_EQ(grid->m_CurrentPage, c.page) << c.what;
    EXPECT_EQ(Sounds("card_flip") - before, c.flips) << c.what;
    EXPECT_TRUE(DotLit(static_cast<size_t>(c.page))) << c.what;
    // The wall settles in real time, so a paused game does not hold it.
    engine->time.timeScale = 0;
    // Game time stands still here, so a settling move that ran on scaled time would leave the wall
    // short of its page.
    RunFor(0.4);
    engine->time.timeScale = 1;
    EXPECT_NEAR(WallX(), -c.page * page, 1e-4) << c.what;
  }
}

TEST_F(GarageTest, TheWallFollowsTheFingerAndTheMaskHandsTheDragOn) {
  OpenGarage(5);
  // The mask lies over the car and receives the finger. Its GridDrag passes the gesture to the
  // wall, so a drag begun on a car still moves the garage.
  engine::GameObject* mask = Car(0)->mask_.Get();
  ASSERT_NE(mask->GetComponent<game::GridDrag>(), nullptr);
  engine::DragGesture g;
  g.phase = engine::GesturePhase::Started;
  // The first event's movement counts too: 100 pixels here and 600 in the update make 700, which
  // is 7 units at 100 pixels a unit.
  g.deltaMove = {-100, 0};
  mask->GetComponent<game::GridDrag>()->OnDragGesture(g);
  g.phase = engine::GesturePhase::Updated;
  g.deltaMove = {-600, 5};
  mask->GetComponent<game::GridDrag>()->OnDragGesture(g);
  // 1536 pixels show 15.36 world units.
  EXPECT_NEAR(WallX(), -7.0f, 1e-4);
  g.phase = engine::GesturePhase::Ended;
  // No movement comes with the end of the gesture. The page is chosen from where the wall already
  // stands: 7 of 20.48 units is about a third of a page, enough to turn it.
  g.deltaMove = {};
  mask->GetComponent<game::GridDrag>()->OnDragGesture(g);
  EXPECT_EQ(grid->m_CurrentPage, 1);
}

TEST_F(GarageTest, DeletingOnPageZeroSlidesTheRestBackAndDropsTheSecondDot) {
  OpenGarage(5);
  // Both the object and the record are taken before the deletion, because afterwards the same
  // indexes name other cars.
  engine::GameObject* fifth = grid->m_Items[4].Get();
  game::CarRef victim = Car(1)->m_CarData;
  ToggleDeleteMode();
  // The first tap arms the badge, the second deletes. The state is checked between them to show
  // that one tap removes nothing.
  Click(Car(1)->delete_.Get());
  EXPECT_EQ(Car(1)->m_State, PhotoCar::State::CanDelete);
  Click(Car(1)->delete_.Get());
  // The list, the dots and the store are already shorter before another frame runs; just the
  // sliding takes time, which is why the positions are checked after the wait.
  ASSERT_EQ(grid->m_Items.size(), 4u);
  EXPECT_EQ(points->m_Points.size(), 1u);
  EXPECT_EQ(game::Mgr::Data()->carDatas_.size(), 4u);
  EXPECT_THAT(game::Mgr::Data()->carDatas_, ::testing::Not(::testing::Contains(victim)));
  RunFor(0.4);
  // The fifth car stood alone on page 1 at x = 18.98. As item 3 it takes the last cell of page 0,
  // at 1.5, -1.
  EXPECT_EQ(grid->m_Items[3].Get(), fifth);
  EXPECT_NEAR(fifth->transform().localPosition().x, 1.5f, 1e-4);  // onto page 0, last cell
  EXPECT_NEAR(fifth->transform().localPosition().y, -1.0f, 1e-4);
  EXPECT_NEAR(WallX(), 0, 1e-4);
}

// Item 4 is the one car on page 1, so deleting it removes the page being looked at. The grid must
// step back to page 0 and slide the wall there too.
TEST_F(GarageTest, DeletingTheOnlyCarOfTheShownLastPageGoesBackAPage) {
  OpenGarage(5);
  grid->SetCurrentPage(1);
  grid->transform().SetLocalPosition({-grid->m_PageLength, 0, 0});
  ToggleDeleteMode();
  Click(Car(4)->delete_.Get());
  Click(Car(4)->delete_.Get());
  EXPECT_EQ(grid->m_CurrentPage, 0);
  EXPECT_EQ(points->m_Points.size(), 1u);
  EXPECT_TRUE(DotLit(0));
  RunFor(0.4);
  EXPECT_NEAR(WallX(), 0, 1e-4);
}

TEST_F(GarageTest, DeletingTheOnlyCarLeavesNoPageAndNoLitDot) {
  OpenGarage(1);
  ToggleDeleteMode();
  Click(Car(0)->delete_.Get());
  Click(Car(0)->delete_.Get());
  EXPECT_EQ(grid->PageCount(), 0);
  // With no pages left the current page becomes -1, one below the first.
  EXPECT_EQ(grid->m_CurrentPage, -1);
  EXPECT_TRUE(points->m_Points.empty());
  EXPECT_TRUE(game::Mgr::Data()->carDatas_.empty());
  RunFor(0.4);
  // The resting rule still holds for page -1: minus -1 times 20.48 puts the wall one page to the
  // right.
  EXPECT_NEAR(WallX(), grid->m_PageLength, 1e-4);
  // The deletion is saved: a new run finds no car.
  Restart();
  // Sets the managers up again after the restart; the frame that follows lets the store read its
  // list from disk.
  game::App::MgrConfig();
  Frames(1);
  EXPECT_TRUE(game::Mgr::Data()->carDatas_.empty());
}

TEST_F(GarageTest, SwitchingDeleteModeOffDisarmsAndOnAgainShowsTheBadge) {
  OpenGarage(2);
  PhotoCar* car = Car(0);
  engine::GameObject* badge = car->delete_.Get();
  // The states run Open, then SureDelete when delete mode is switched on and the badge appears,
  // then CanDelete once the first tap has armed it. Despite the names, CanDelete is the later of
  // the two.
  EXPECT_EQ(car->m_State, PhotoCar::State::Open);
  EXPECT_FALSE(badge->activeSelf());
  ToggleDeleteMode();
  EXPECT_TRUE(scene->CanDelete());
  // Delete mode applies to the other card as well, not just the one about to be tapped.
  EXPECT_EQ(Car(1)->m_State, PhotoCar::State::SureDelete);
  Click(badge);
  EXPECT_EQ(car->m_State, PhotoCar::State::CanDelete);
  // Armed, the badge stays in sight, red and shaking, waiting for the second tap.
  const auto* picture = badge->GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(picture->enabled());
  EXPECT_GT(picture->color.r, 0.9f);
  EXPECT_LT(picture->color.g, 0.5f);
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    float z = badge->transform().localEulerAngles().z;
    // Euler angles are folded from 0..360 to -180..180, so a tilt of -6 degrees that reads as 354
    // counts as 6 and not as a huge swing.
    if (z > 180) z -= 360;
    widest = std::max(widest, std::fabs(z));
  }
  EXPECT_GT(widest, 5.0f) << "the armed badge does not shake";
  ToggleDeleteMode();
  EXPECT_FALSE(scene->CanDelete());
  EXPECT_EQ(car->m_State, PhotoCar::State::Open);
  EXPECT_FALSE(badge->activeSelf());
  // Disarming must also undo the red tint and the tilt, or the badge would come back looking
  // armed.
  EXPECT_EQ(picture->color.g, 1.0f);
  EXPECT_EQ(badge->transform().localEulerAngles().z, 0.0f);
  ToggleDeleteMode();
  EXPECT_EQ(car->m_State, PhotoCar::State::SureDelete);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_TRUE(badge->GetComponent<engine::SpriteRenderer>()->enabled());
  // An armed-then-disarmed badge needs two taps again.
  Click(badge);
  // Had the arming survived the switch, this single tap would have deleted the car.
  EXPECT_EQ(grid->m_Items.size(), 2u);
}

// The second tap lands while the scene is already on its way out, so it must bring neither a
// second load nor a second sound.
TEST_F(GarageTest, TappingACarTwiceOpensItInTheWorkshopOnce) {
  OpenGarage(3);
  PhotoCar* car = Car(1);
  game::CarRef record = car->m_CarData;
  engine::GameObject* mask = car->mask_.Get();
  Click(mask);
  Click(mask);
  EXPECT_EQ(loads, std::vector<std::string>{"builder"});
  EXPECT_EQ(Sounds("delete_confirm"), 1);
  // The current car is how the choice reaches the workshop, so it must be the very record that was
  // tapped.
  EXPECT_EQ(game::Mgr::Data()->car_, record);
  // The load is requested at the tap, but the scene changes later; the wait covers that gap.
  RunFor(2);
  EXPECT_EQ(Active(), "builder");
}

// Uses injected pointer events, because whether a press ends as a tap or a swipe is decided by the
// input path that Click skips.
TEST_F(GarageTest, ASwipeThatStartsOnACarOpensNothingButATapDoes) {
  OpenGarage(1);
  RunFor(1);
  auto& input = engine::InputSystem::Get();
  const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(Car(0)->mask_->transform().position());
  engine::Vec2 finger{at.x, at.y};
  input.InjectPointer(engine::PointerEvent::Kind::Down, 0, finger);
  Frames(1);
  // Twelve steps of 30 pixels move the finger 360 pixels. It is released over the same mask it
  // pressed, so being above the button at both ends is not enough to count as a tap.
  for (int i = 0; i < 12; ++i) {
    finger.x += 30;  // the wall follows the finger, so the mask stays under it
    input.InjectPointer(engine::PointerEvent::Kind::Move, 0, finger);
    Frames(1);
  }
  input.InjectPointer(engine::PointerEvent::Kind::Up, 0, finger);
  Frames(1);
  ASSERT_TRUE(loads.empty()) << "the swipe opened the car";
  RunFor(1);  // the wall springs back to its page

  // The wall has moved since the first press, so the mask's place on the screen is worked out
  // again.
  const engine::Vec3 again = engine::Camera::main()->WorldToScreenPoint(Car(0)->mask_->transform().position());
  input.InjectPointer(engine::PointerEvent::Kind::Down, 0, {again.x, again.y});
  Frames(1);
  input.InjectPointer(engine::PointerEvent::Kind::Up, 0, {again.x, again.y});
  Frames(1);
  EXPECT_EQ(loads, std::vector<std::string>{"builder"});
}

TEST_F(GarageTest, TheCarBeingOpenedCannotBeDeletedOnTheWayOut) {
  OpenGarage(2);
  PhotoCar* car = Car(0);
  // The car is chosen for opening first, then given the two taps that would otherwise delete it.
  // Both the wall and the store must keep it.
  Click(car->mask_.Get());
  ToggleDeleteMode();
  Click(car->delete_.Get());
  Click(car->delete_.Get());
  EXPECT_EQ(grid->m_Items.size(), 2u);
  EXPECT_EQ(game::Mgr::Data()->carDatas_.size(), 2u) << "the workshop would save the deleted car again";
}

TEST_F(GarageTest, TheAddButtonLeavesForTheBodySelectionOnce) {
  OpenGarage(0);
  engine::GameObject* add = scene->addButton_.Get();
  Click(add);
  Click(add);
  EXPECT_EQ(loads, std::vector<std::string>{"selectcar"});
  RunFor(2);
  EXPECT_EQ(Active(), "selectcar");
}

TEST_F(GarageTest, ModelsSettleForASecondThenStandStillWithoutColliders) {
  OpenGarage(2);
  PhotoCar* car = Car(0);
  engine::Rigidbody2D* body = car->gameObject()->GetComponent<engine::Rigidbody2D>();
  // The centre of mass is set below the middle of the body, which keeps the model from tipping
  // while it settles on its wheels.
  EXPECT_NEAR(body->centerOfMass().y, -0.3f, 1e-4);
  // Opening the garage has already run 0.2 seconds, so the first look comes at about 0.7 seconds
  // and the second at about 1.4, one on each side of the settling second.
  RunFor(0.5);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->simulated());
  RunFor(0.7);
  // The search takes in the wheels' bodies as well as the car's own; one left running would go on
  // moving against a model that stands still.
  for (auto* b : car->gameObject()->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    EXPECT_TRUE(b->isKinematic());
    EXPECT_FALSE(b->simulated());
  }
  auto colliders = car->gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
  EXPECT_GE(colliders.size(), 3u);  // body and both wheels
  for (auto* c : colliders) EXPECT_FALSE(c->enabled());
  // The mask sits beside the model and keeps taking taps.
  EXPECT_TRUE(car->mask_->GetComponent<engine::Collider2D>()->enabled());
}

TEST_F(GarageTest, TheModelShowsItsPictureWheelsAndDecorationsFromTheRecord) {
  StartApp();
  Frames(1);
  game::MgrData* data = game::Mgr::Data();
  SaveCars(1);
  game::CarRef record = data->carDatas_.front();
  // The left wheel differs from the right one, so a mix-up of the two would show in the names
  // checked below.
  record->leftWheelID_ = 1;
  record->topLightID_ = 0;
  // The last value, 7, is the sorting order that the placed rocket must carry.
  game::DecorateData rocket{0, {0.5f, 0.2f, 0}, engine::Quat::Euler(0, 0, 30), 7};
  record->rockets_.push_back(rocket);
  record->props_.push_back({0, {-0.5f, 0.4f, 0}, {}, 3});
  LoadScene("newcar");
  RunFor(0.2);
  WaitForBackgroundWork();
  Frames(1);
  PhotoCar* car = game::FindFirstOfType<PhotoCar>();
  ASSERT_NE(car, nullptr);
  const auto& sprite = car->body_->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture->width(), 16);
  EXPECT_EQ(sprite->rect.height, 8);
  // Textures count rows from the bottom: the picture's red top row is the top one here.
  EXPECT_EQ(sprite->texture->GetPixel32(3, 7).g, 0);
  // The picture is 8 rows high, so its top row is row 7 and its bottom row is row 0. A picture
  // loaded upside down would swap these two green values.
  EXPECT_EQ(sprite->texture->GetPixel32(3, 0).g, 255);
  EXPECT_EQ(car->leftWheel_->name(), "Wheel1");
  EXPECT_EQ(car->rightWheel_->name(), "Wheel0");
  // The joints must hold the wheels that were just put in, not whatever the template had before.
  EXPECT_EQ(car->leftWheelJoint_->connectedBody(), car->leftWheel_->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(car->rightWheelSpring_->connectedBody(), car->rightWheel_->GetComponent<engine::Rigidbody2D>());
  EXPECT_TRUE(car->leftWheel_->GetComponent<engine::Rigidbody2D>()->freezeRotation());
  EXPECT_EQ(car->topLight_->parent(), car->topLightPos_.Get());
  engine::GameObject* placedRocket = nullptr;
  for (auto& child : car->gameObject()->children())
    if (child->IsAlive() && child->name() == "Rocket0") placedRocket = child.get();
  ASSERT_NE(placedRocket, nullptr);
  EXPECT_EQ(placedRocket->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
  // The rocket's child is drawn one step behind it, so its order follows from the record: 7 - 1 =
  // 6.
  EXPECT_EQ(placedRocket->children().front()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 6);
  EXPECT_NEAR(placedRocket->transform().localPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(placedRocket->transform().localEulerAngles().z, 30, 1e-3);
}

// A card shows a badge for each adventure its car finished; a car without one shows none.
TEST_F(GarageTest, EachCardWearsTheBadgesOfItsOwnCar) {
  StartApp();
  Frames(1);
  game::MgrData* data = game::Mgr::Data();
  SaveCars(2);
  // Badges go to the current car, so it is set first. The last in the list is the second card on
  // the wall.
  data->car_ = data->carDatas_.back();
  ASSERT_TRUE(data->AddBadge(1));
  ASSERT_TRUE(data->AddBadge(3));
  LoadScene("newcar");
  RunFor(0.2);
  struct Card {
    size_t item;
    int shown;
    bool one, two, three;
  };
  // The shown badges are a bit mask by adventure number: 1 and 3 give 2 + 8 = 10. The badge
  // objects count from 0, so adventure 1 is badges_[0].
  for (const Card& c : {Card{0, 0, false, false, false}, Card{1, (1 << 1) | (1 << 3), true, false, true}}) {
    SCOPED_TRACE(c.item);
    engine::GameObject* cell = game::FindFirstOfType<Grid>()->m_Items.at(c.item).Get();
    ASSERT_NE(cell, nullptr);
    auto* badges = cell->GetComponent<game::FinishBadges>();
    ASSERT_NE(badges, nullptr);
    EXPECT_EQ(badges->m_Shown, c.shown);
    EXPECT_EQ(badges->badges_[0]->activeSelf(), c.one);
    EXPECT_EQ(badges->badges_[1]->activeSelf(), c.two);
    EXPECT_EQ(badges->badges_[2]->activeSelf(), c.three);
  }
}

TEST_F(GarageTest, RecordsOutsideTheTemplatesOrWithoutPictureStillShowTheCar) {
  StartApp();
  Frames(1);
  game::MgrData* data = game::Mgr::Data();
  // Each odd id here lies outside its template list. The garage must log it and still build a
  // card.
  SaveCars(1, /*bodyId=*/5);
  game::CarRef record = data->carDatas_.front();
  record->rightWheelID_ = 9;
  record->smokes_.push_back({4, {}, {}, 1});
  data->car_ = std::make_shared<game::CarData>(0);
  data->car_->bodyName_ = "Body20990101000000.png";  // never saved
  // Goes straight into the list without SaveCar, so no picture file exists for it, and being last
  // it becomes item 1.
  data->carDatas_.push_back(data->car_);
  LoadScene("newcar");
  RunFor(0.2);
  WaitForBackgroundWork();
  Frames(1);
  Grid* g = game::FindFirstOfType<Grid>();
  ASSERT_EQ(g->m_Items.size(), 2u);
  EXPECT_TRUE(Logged("no garage cell for car body 5"));
  EXPECT_TRUE(Logged("wheel 9 is not in the template list"));
  EXPECT_TRUE(Logged("smoke pipe 4 is not in the template list"));
  EXPECT_TRUE(Logged("Body20990101000000.png\" is missing"));
  PhotoCar* blank = g->m_Items[1]->GetComponentInChildren<PhotoCar>(true);
  EXPECT_EQ(blank->m_CarData, data->car_);
  EXPECT_EQ(blank->body_->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);  // the template's body
  // Wheel 9 does not exist, so the card falls back to the first wheel.
  EXPECT_EQ(g->m_Items[0]->GetComponentInChildren<PhotoCar>(true)->rightWheel_->name(), "Wheel0");
}

TEST_F(GarageTest, EveryCardShowsItsOwnPictureOnceItsDecodeArrivesAndADamagedOneIsSetAside) {
  StartApp();
  Frames(1);
  game::MgrData* data = game::Mgr::Data();
  std::map<std::string, uint8_t> red;  // each car's picture by its red
  for (int i = 0; i < 4; ++i) {
    // Each picture gets its own red (20, 60, 100, 140) and its own width (6 to 9), so a picture
    // that lands on the wrong card is caught whatever order the decodes finish in.
    const auto r = static_cast<uint8_t>(40 * i + 20);
    engine::Image picture{6 + i, 4, {}};
    for (int p = 0; p < picture.width * picture.height; ++p) picture.rgba.insert(picture.rgba.end(), {r, 90, 200, 255});
    // A new record for each round makes four separate cars in the store.
    data->car_ = std::make_shared<game::CarData>(0);
    ASSERT_TRUE(data->SaveCar(picture));
    red[data->car_->bodyName_] = r;
  }
  // One picture damaged on disk: its card keeps the blank body and the store sets it aside.
  const std::string damaged = data->carDatas_[2]->bodyName_;
  // The path is asked for before the scene loads, because the file will have left that place by
  // the end.
  const std::filesystem::path damagedFile = data->BodyFile(*data->carDatas_[2]);
  ASSERT_FALSE(damagedFile.empty());
  // The temporary stream closes at the end of this statement, so the damaged content is on disk
  // before the garage reads it.
  std::ofstream(damagedFile, std::ios::binary | std::ios::trunc) << "not a picture";
  LoadScene("newcar");
  RunFor(0.2);
  WaitForBackgroundWork();
  Frames(1);
  grid = game::FindFirstOfType<Grid>();
  ASSERT_EQ(grid->m_Items.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    PhotoCar* car = Car(i);
    const std::string& name = car->m_CarData->bodyName_;
    // Checked before the damaged card is told apart: a decode that failed must also stop being
    // pending.
    EXPECT_FALSE(car->bodyPending()) << name;
    const auto& sprite = car->body_->GetComponent<engine::SpriteRenderer>()->sprite;
    if (name == damaged) {
      EXPECT_EQ(sprite, nullptr) << "the template's blank body";
      continue;
    }
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->texture->name, name);
    // The last car saved is 9 wide and stands first: item 0 gives 6 + 3 = 9, item 3 gives 6.
    EXPECT_EQ(sprite->texture->width(), 6 + static_cast<int>(3 - i)) << "newest first";
    EXPECT_EQ(sprite->texture->GetPixel32(0, 0).r, red[name]) << name;
    EXPECT_EQ(sprite->texture->GetPixel32(0, 0).b, 200) << name;
  }
  EXPECT_TRUE(Logged(damaged + "\" is missing"));
  EXPECT_FALSE(std::filesystem::exists(damagedFile)) << "kept aside under another name";
}

}  // namespace

