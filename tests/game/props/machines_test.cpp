// The machines of the adventures, each built in code around the car of a flat test
// adventure: what they do to the car, their states and timings, and what is left when
// the car or the machine goes in the middle of a trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/validate.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/props/canal_lock.h"
#include "game/props/double_door.h"
#include "game/props/lift.h"
#include "game/props/loop_road.h"
#include "game/props/machine_car.h"
#include "game/props/seesaw.h"
#include "game/props/springboard.h"
#include "game/props/tipping_plank.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Control = game::Car::ControlState;

// Builds each machine from bare objects, colliders and bodies around a settled car, calls its
// trigger or touch handler with the car, runs the clock and compares states, positions and sounds
// with the expected timetable. The fixtures and build helpers wire a machine's references before
// its first frame, and the tests rely on that order. Shared helpers compare angles across the full
// turn, count sounds from the log and measure how hard the car is thrown. Beside the normal trip,
// many tests break it off by destroying the car or the machine, or by putting the car back at the
// start, and check that the car is let go.
class Machines : public test::DriveFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(Drive(game::CarData(0)), nullptr);
    Settle();
  }

  // The position is local: with a parent it counts from there, so a rock at (4, 8) under a seesaw
  // at x = 40 stands at 44 in the world. Without a parent it is the world position.
  GameObject* Make(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(position);
    return o;
  }
  GameObject* Trigger(const std::string& name, Vec3 position, engine::Vec2 size = {1, 1}) {
    GameObject* o = Make(name, position);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
  }
  // A seesaw's rock: a ball of radius 1, held still until a fast car calls it down.
  engine::Rigidbody2D* Rock(GameObject* seesaw, Vec3 position) {
    // The rock is a child of the seesaw, so the position given is relative to it. It starts
    // kinematic, which keeps it hanging in the air until the seesaw makes it dynamic.
    GameObject* rock = Make("Rock", position, seesaw);
    rock->AddComponent<engine::CircleCollider2D>()->SetRadius(1);
    auto* body = rock->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rock->AddComponent<engine::SpriteRenderer>();
    return body;
  }
  // Wires the parts but runs no frame. The caller must run one before using the seesaw, because
  // the rock's start position is expected to be recorded by then.
  game::Seesaw* Seesaw(GameObject* root, GameObject* board, GameObject* rock, Vec3 enterAt) {
    auto* seesaw = root->AddComponent<game::Seesaw>();
    seesaw->ball_ = rock;
    seesaw->body_ = board;
    seesaw->enterTri_ = Trigger("Enter", enterAt);
    return seesaw;
  }
  // How often a sound was asked for (the fixture has no machine clips, so each play names itself).
  int Played(const std::string& clip) const {
    // A play is a log line ending in " : " and the clip, so for "door_open" the last 12 characters
    // are compared. The length is checked first, as the subtraction is unsigned and would wrap
    // round on a shorter line.
    int n = 0;
    for (const auto& line : log)
      if (line.size() >= clip.size() + 3 && line.compare(line.size() - clip.size() - 3, std::string::npos, " : " + clip) == 0)
        ++n;
    return n;
  }
  GameObject* CarObject() const { return car->gameObject(); }
  float Angle(const GameObject* o) const { return game::machine::AngleZ(*o); }
  // The turn from `b` to `a`, in (-180, 180].
  static float Off(float a, float b) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough. For 350
    // and 10 the difference 340 becomes -20; exactly -180 becomes 180, so half a turn has a single
    // reading.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
  }
  // The highest upward speed of the car's body over the next `seconds`.
  float PeakRise(double seconds) {
    // Starts far below any real speed, so a car that falls the whole time still gives its true,
    // negative peak. The speed is read after each frame, and the small tolerance keeps rounding in
    // the clock from adding one frame more.
    float peak = -1e9f;
    const double until = engine->time.time + seconds;
    while (engine->time.time + 1e-6 < until) {
      Frames(1);
      peak = std::max(peak, Body()->velocity().y);
    }
    return peak;
  }
  // Stops the travel of the body and its wheels but not their spin. Used before a measurement, so
  // that only the speed a machine gives afterwards is seen.
  void Still() {
    Body()->SetVelocity({0, 0});
    for (auto& wheel : car->m_Wheels) wheel->SetVelocity({0, 0});
  }
};

// ---------------------------------------------------------------- the turn of a part

struct TurnCase {
  float from, target;
  // Tells the two ways round apart: both end at the same angle, but from 10 to 350 the short way
  // passes 0 at half time and the long way passes 180.
  float halfway;  // angle at half time of a linear turn, read in [0, 360)
  const char* why;
};

// Machines already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class RotateTo : public Machines, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateTo, TurnsTheShortWayRound) {
  const TurnCase& c = GetParam();
  GameObject* part = Make("Part");
  part->transform().SetEulerAngles({0, 0, c.from});
  game::machine::RotateTo(part, c.target, 1, engine::Ease::Linear);
  RunFor(0.5);
  // The 2 degrees allow for the clock moving in whole frames. Off makes 359 and 1 count as near 0,
  // which a plain difference would not.
  EXPECT_NEAR(Off(Angle(part), c.halfway), 0, 2) << c.why << ": " << Angle(part);
  // Brings the total to 1.1 s, past the end of the 1 s turn, so the part must be at rest on its
  // target.
  RunFor(0.6);
  EXPECT_NEAR(Off(Angle(part), c.target), 0, 0.1) << c.why;
}

// At most one full turn is taken off or added. 350 to 10 runs to 370 and passes 360, read as 0,
// halfway. -90 is read as 270 and runs to 360 by way of 315. 2000 loses just one turn, so the
// wheel runs to 1640 and passes 820, read as 820 - 720 = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateTo,
    ::testing::Values(TurnCase{10, 350, 0, "a target more than half a turn above is reached as target - 360"},
                      TurnCase{350, 10, 0, "a target more than half a turn below is reached as target + 360"},
                      TurnCase{0, 90, 45, "any other target directly"},
                      TurnCase{-90, 0, 315, "a gate read at 270 closes to 0 the short way"},
                      TurnCase{0, 2000, 100, "a pulley wheel sent to 2000 turns to 1640"}));

// The usual out-exponential curve, 1 - 2^(-10t), gives 0.875 at t = 0.3, so about 87.5 of the 100
// degrees. A linear turn would be at 30, which the lower bound of 80 rules out.
TEST_F(Machines, ARotateToWithoutAnEaseEasesOutExponentially) {
  GameObject* part = Make("Part");
  game::machine::RotateTo(part, 100, 1);
  RunFor(0.3);
  EXPECT_GT(Angle(part), 80) << "out-exponential is nearly there at a third of its time";
  EXPECT_LT(Angle(part), 100);
}

// ---------------------------------------------------------------- lift

class LiftTest : public Machines {
 protected:
  // A lift waiting at the bottom: the left gate is open at 90, the right one shut at 0. Both gates
  // are children of the platform and travel with it, while the pulley hangs from the root and only
  // turns.
  void SetUp() override {
    Machines::SetUp();
    GameObject* root = Make("Lift");
    move = Make("Platform", {0, 0, 0}, root);
    left = Make("Left Gate", {-4, 0, 0}, move);
    right = Make("Right Gate", {4, 0, 0}, move);
    left->transform().SetEulerAngles({0, 0, 90});
    wheel = Make("Pulley", {0, 8, 0}, root);
    lift = root->AddComponent<game::Lift>();
    lift->move_ = move;
    lift->left_ = left;
    lift->right_ = right;
    lift->downPos_ = {0, 0, 0};
    lift->upPos_ = {0, 5, 0};
    lift->wheels_ = {wheel};
    Frames(1);
  }

  GameObject *move = nullptr, *left = nullptr, *right = nullptr, *wheel = nullptr;
  game::Lift* lift = nullptr;
};

TEST_F(LiftTest, TheFarGateStartsATripThatCarriesTheBrakedCarUpIn4AndAHalfSeconds) {
  lift->OnTouchLeft(CarObject());
  EXPECT_EQ(lift->GetState(), game::Lift::State::Down) << "the left gate does nothing at the bottom";

  lift->OnTouchRight(CarObject());
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveUp);
  EXPECT_EQ(car->GetDriveState(), State::Brake);
  EXPECT_EQ(car->GetControlState(), Control::LostControl);
  EXPECT_EQ(car->transform().parent(), &move->transform());
  EXPECT_EQ(Played("handle_turn"), 1);

  // The child's fingers do nothing on the way.
  Down(Beside(300));
  Up(Beside(300));
  // Further touches during the trip must neither restart it nor turn it round; the unchanged state
  // at 4.35 s shows that they did not.
  lift->OnTouchRight(CarObject());
  lift->OnTouchLeft(CarObject());
  RunFor(0.55);
  EXPECT_NEAR(Off(Angle(left), 0), 0, 0.5) << "the gate behind the car closed in 0.5 s";
  EXPECT_TRUE(engine::Tweens::IsTweening(wheel)) << "the pulley turns while the platform travels";
  // 0.55 + 3.8 = 4.35 s: the gate ahead has begun to turn, hence the second handle_turn, but the
  // trip ends only at 4.5 s.
  RunFor(3.8);
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveUp) << "still on the way at 4.35 s";
  EXPECT_EQ(car->GetDriveState(), State::Brake);
  EXPECT_NEAR(move->transform().localPosition().y, 5, 1e-4) << "the platform is up after 3.5 s";
  EXPECT_EQ(Played("handle_turn"), 2) << "the gate ahead turns 4 s in";
  // Now 4.55 s in, just past the end, so the car must have its parent and its control back.
  RunFor(0.2);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Up);
  EXPECT_NEAR(Angle(right), 270, 0.5) << "the gate ahead lies open at -90";
  EXPECT_EQ(car->GetControlState(), Control::PlayerControl);
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_EQ(car->GetDriveState(), State::Brake) << "braked until the next finger goes down";
  // The pulley was sent to 2000 and turns to 1640, which is 1640 - 4 * 360 = 200 when read within
  // one turn.
  EXPECT_NEAR(Angle(wheel), 200, 1) << "the pulley turned to 1640";
  Down(Beside(300));
  EXPECT_EQ(car->GetDriveState(), State::Forward);
}

// The way down mirrors the way up: the gates change roles, so at the top the left gate is the far
// one and starts the trip, and the right gate shuts behind the car.
TEST_F(LiftTest, AtTheTopOnlyTheLeftGateSendsTheCarDown) {
  lift->OnTouchRight(CarObject());
  RunFor(4.6);
  ASSERT_EQ(lift->GetState(), game::Lift::State::Up);
  lift->OnTouchRight(CarObject());
  EXPECT_EQ(lift->GetState(), game::Lift::State::Up) << "the right gate does nothing at the top";
  lift->OnTouchLeft(CarObject());
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveDown);
  EXPECT_EQ(car->transform().parent(), &move->transform());
  RunFor(4.6);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Down);
  EXPECT_NEAR(move->transform().localPosition().y, 0, 1e-4);
  EXPECT_NEAR(Off(Angle(right), 0), 0, 0.5) << "the gate behind closed";
  EXPECT_NEAR(Angle(left), 90, 0.5) << "the gate ahead lies open at 90";
  EXPECT_EQ(car->transform().parent(), nullptr);
}

TEST_F(LiftTest, ACarDestroyedOnTheWayLetsTheTripEndAtTheTop) {
  lift->OnTouchRight(CarObject());
  RunFor(1);
  // The platform's children include the car at this point. The lift must notice that its car is
  // gone, finish the 4.5 s trip and hold no reference to it.
  engine->Destroy(CarObject());
  RunFor(4);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Up);
  EXPECT_FALSE(lift->m_Car);
}

TEST_F(LiftTest, ALiftTakenAwayOnTheWayHandsTheCarBack) {
  lift->OnTouchRight(CarObject());
  RunFor(1);
  // Only the Lift component is destroyed. The platform object stays, so unless the lift lets the
  // car go while it is torn down, the car would remain its child with its controls locked.
  engine->DestroyImmediate(lift);
  RunFor(4);
  ASSERT_TRUE(exp->car_);
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_EQ(car->GetControlState(), Control::PlayerControl);
}

// From below, nothing can call a raised lift down: a car put back at the start must find it
// at the bottom again, and the next trip must take the car as ever.
TEST_F(LiftTest, ACarPutBackAtTheStartFindsTheLiftComeDownEmpty) {
  // First the case where nothing is to be done: a reset with the lift at the bottom must not start
  // a trip.
  car->ResetPos();
  EXPECT_EQ(lift->GetState(), game::Lift::State::Down) << "a lift at the bottom stays there";

  lift->OnTouchRight(CarObject());
  RunFor(4.6);
  ASSERT_EQ(lift->GetState(), game::Lift::State::Up);
  // With the lift up, the reset itself starts the way down, with no touch at a gate. The car must
  // stay out of this trip: no parent, and its control untouched.
  car->ResetPos();
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveDown);
  EXPECT_EQ(car->transform().parent(), nullptr) << "it does not take the car along";
  EXPECT_EQ(car->GetControlState(), Control::PlayerControl);
  RunFor(4.6);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Down);
  EXPECT_NEAR(move->transform().localPosition().y, 0, 1e-4);
  EXPECT_NEAR(Angle(left), 90, 0.5) << "the gate towards the start lies open";
  EXPECT_NEAR(Off(Angle(right), 0), 0, 0.5) << "the far gate stands ready to be touched";

  // A second trip shows that the empty one left nothing behind: the lift takes the car again and
  // does not go back down by itself on arrival.
  lift->OnTouchRight(CarObject());
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveUp);
  EXPECT_EQ(car->transform().parent(), &move->transform()) << "the next trip takes the car";
  EXPECT_EQ(car->GetControlState(), Control::LostControl);
  RunFor(4.6);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Up) << "and stays up for it";
}

TEST_F(LiftTest, ACarPutBackOnTheWayUpIsLetGoAndTheLiftComesBackDown) {
  lift->OnTouchRight(CarObject());
  RunFor(1);
  car->ResetPos();
  EXPECT_EQ(car->transform().parent(), nullptr) << "the platform does not carry it off from the start";
  EXPECT_EQ(car->GetControlState(), Control::PlayerControl);
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveUp) << "the trip under way runs to its end";
  // The car has been let go, but the trip still runs. Touching the gates now must neither take the
  // car aboard again nor cancel the way back.
  lift->OnTouchLeft(CarObject());
  lift->OnTouchRight(CarObject());
  // 1 + 3.6 = 4.6 s after the start, just past the 4.5 s of the way up, so the empty way down has
  // only just begun. The next 4.6 s cover that one in full.
  RunFor(3.6);
  EXPECT_EQ(lift->GetState(), game::Lift::State::MoveDown) << "once up, it goes straight back down";
  EXPECT_EQ(car->transform().parent(), nullptr);
  RunFor(4.6);
  EXPECT_EQ(lift->GetState(), game::Lift::State::Down);
  EXPECT_NEAR(move->transform().localPosition().y, 0, 1e-4);
}

// ---------------------------------------------------------------- tipping plank

TEST_F(Machines, ATippingPlankFallsForACarAndGroansWhenTouchedTipped) {
  // The plank and the bank overlap: the plank spans y 2.8 to 3.2 and the bank 2.7 to 3.1. While
  // the two collide, the bank would hold the plank's middle, which is why the collision between
  // them has to be switched off.
  GameObject* plank = Make("Plank", {20, 3, 0});
  plank->SetTag("SingleBridge");
  plank->AddComponent<engine::BoxCollider2D>()->SetSize({8, 0.4f});
  auto* body = plank->AddComponent<engine::Rigidbody2D>();
  // With no gravity the plank hangs level until the car reaches its trigger. The gravity scale is
  // thus the sign that it has been let fall.
  body->SetGravityScale(0);
  GameObject* bank = Make("Bank", {20, 2.9f, 0});
  bank->AddComponent<engine::BoxCollider2D>()->SetSize({2, 0.4f});
  auto* tipping = plank->AddComponent<game::TippingPlank>();
  tipping->leftTri_ = Trigger("Left Trigger", {14, 3, 0});
  tipping->ignore_ = bank;
  Frames(1);

  GameObject* stranger = Make("Stranger");
  tipping->OnLeftEnter(stranger);
  EXPECT_EQ(body->gravityScale(), 0) << "only a thing tagged Car lets it fall";
  tipping->OnLeftEnter(CarObject());
  EXPECT_EQ(body->gravityScale(), 5);

  tipping->OnPlankTouched(CarObject());
  EXPECT_EQ(Played("rotate_down"), 0) << "level, it says nothing";
  // Tilts the plank by hand instead of waiting for it to fall, so the groan can be checked as a
  // matter of angle and toucher alone.
  plank->transform().SetEulerAngles({0, 0, 20});
  tipping->OnPlankTouched(stranger);
  EXPECT_EQ(Played("rotate_down"), 0);
  tipping->OnPlankTouched(CarObject());
  EXPECT_EQ(Played("rotate_down"), 1);

  auto* plankCollider = plank->GetComponent<engine::Collider2D>();
  auto* bankCollider = bank->GetComponent<engine::Collider2D>();
  // The pair still collides at first and is ignored only after a second. Both sides are checked,
  // because a pair ignored from the start would pass the later check as well.
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(plankCollider, bankCollider));
  RunFor(1.05);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(plankCollider, bankCollider)) << "a second in";
}

// ---------------------------------------------------------------- springboard

class SpringboardTest : public Machines {
 protected:
  // The coil pieces start at y = 9, far from the plank at 3 and the foot at 1, so a piece still at
  // 9 has plainly not been laid out. The columns and references are filled in before the first
  // frame.
  game::Springboard* Build(int leftPieces, int rightPieces) {
    GameObject* root = Make("Springboard", {30, 0, 0});
    bridge = Make("Plank", {0, 3, 0}, root);
    bridgeBody = bridge->AddComponent<engine::Rigidbody2D>();
    bridgeBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* sprite = bridge->AddComponent<engine::SpriteRenderer>();
    GameObject* bottom = Make("Foot", {0, 1, 0}, root);
    board = root->AddComponent<game::Springboard>();
    for (int i = 0; i < leftPieces; ++i) board->leftSprings_.push_back(Make("L" + std::to_string(i), {-2, 9, 0}, root));
    for (int i = 0; i < rightPieces; ++i) board->rightSprings_.push_back(Make("R" + std::to_string(i), {2, 9, 0}, root));
    board->bridge_ = bridge;
    board->bottom_ = bottom;
    board->bridgeSprite_ = sprite;
    board->enterTri_ = Trigger("Enter", {28, 2, 0});
    board->addForce_ = {0, 18000};
    Frames(1);
    return board;
  }
  float PieceY(const std::vector<engine::WeakRef<GameObject>>& column, int i) const { return column[i]->transform().position().y; }

  GameObject* bridge = nullptr;
  engine::Rigidbody2D* bridgeBody = nullptr;
  game::Springboard* board = nullptr;
};

TEST_F(SpringboardTest, CoilsStretchEvenlyBetweenThePlankAndTheFoot) {
  // Four pieces make two coils of two. The 2 units between the plank at 3 and the foot at 1 are
  // shared out as 1 for each coil, which puts the centres at 2.5 and 1.5. Only the height changes:
  // x stays at 30 - 2 = 28 and 30 + 2 = 32.
  Build(4, 4);
  board->LayOutSprings();
  for (const auto* column : {&board->leftSprings_, &board->rightSprings_}) {
    EXPECT_NEAR(PieceY(*column, 0), 2.5f, 1e-4);
    EXPECT_NEAR(PieceY(*column, 1), 2.5f, 1e-4);
    EXPECT_NEAR(PieceY(*column, 2), 1.5f, 1e-4);
    EXPECT_NEAR(PieceY(*column, 3), 1.5f, 1e-4);
  }
  EXPECT_NEAR(board->leftSprings_[0]->transform().position().x, 28, 1e-4);
  EXPECT_NEAR(board->rightSprings_[3]->transform().position().x, 32, 1e-4);
}

TEST_F(SpringboardTest, ColumnsThatCannotBeLaidOutLeaveTheCoilsAloneWithAWarning) {
  // A column must have pieces, and an even number of them. In each pair just one side is wrong,
  // and the pieces on the good side must stay put too.
  for (auto [leftPieces, rightPieces] : {std::pair{0, 4}, {1, 4}, {3, 4}, {4, 3}}) {
    log.clear();
    Build(leftPieces, rightPieces);
    // The layout is asked for directly and then given two frames as well, so the pieces are shown
    // to stay at 9 either way.
    board->LayOutSprings();
    Frames(2);
    EXPECT_TRUE(Logged("lays out no springs")) << leftPieces << " and " << rightPieces;
    for (auto* column : {&board->leftSprings_, &board->rightSprings_})
      for (auto& piece : *column) EXPECT_EQ(piece->transform().position().y, 9) << leftPieces << "/" << rightPieces;
    engine->DestroyImmediate(board->gameObject());
  }
}

TEST_F(SpringboardTest, TheContentCheckReportsColumnsThatCannotBeLaidOut) {
  const std::filesystem::path root = dataDir / "content";
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "resources");
  // Builds a JSON array that names the same object n times: pieces(2) gives ["Coil","Coil"]. The
  // comma is put before every entry but the first.
  auto pieces = [](int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + "\"Coil\"";
    return "[" + list + "]";
  };
  // Every board has the parts it needs but its springs.
  const std::string parts = R"("_EnterTri": "Coil", "_Bottom": "Coil", "_Bridge": "Coil", )";
  std::ofstream(root / "scenes" / "boards.json")
      << R"({"scene": "boards", "objects": [{"name": "Coil"},
          {"name": "Good", "components": [{"type": "Springboard", )" << parts << R"("_LeftSprings": )" << pieces(2)
      << R"(, "_RightSprings": )" << pieces(4) << R"(}]},
          {"name": "Odd", "components": [{"type": "Springboard", )" << parts << R"("_LeftSprings": )" << pieces(3)
      << R"(, "_RightSprings": )" << pieces(2) << R"(}]},
          {"name": "Short", "components": [{"type": "Springboard", )" << parts << R"("_LeftSprings": )" << pieces(2)
      << R"(}]}]})";
  std::vector<engine::ContentError> errors = engine::Content::Validate(root.string());
  // Exactly two faults also proves that "Good" has none. It must be a fatal check, since the
  // entries are read by index right after it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].objectPath, "Odd");
  EXPECT_NE(errors[0].message.find("_LeftSprings"), std::string::npos) << errors[0].Text();
  EXPECT_NE(errors[0].message.find("in pairs"), std::string::npos) << errors[0].Text();
  EXPECT_EQ(errors[1].objectPath, "Short");
  EXPECT_NE(errors[1].message.find("_RightSprings"), std::string::npos) << errors[1].Text();
  EXPECT_NE(errors[1].message.find("coil pieces, not 0"), std::string::npos) << errors[1].Text() << ": a column left out";
}

// The plank's mass tells what the board has decided: 300 for a car it does not throw, 10 while it
// gives way and 20000 for the throw. m_Time keeps the time of the last throw and stays 0 until
// there is one.
TEST_F(SpringboardTest, AFastCarIsThrownOnceInThreeSecondsAndASlowOneOnlyMakesThePlankHeavy) {
  Build(2, 2);
  RunFor(3.1);  // the first throw waits for 3 s of play
  Roll(1.5f);
  board->OnEnter(CarObject());
  EXPECT_FLOAT_EQ(bridgeBody->mass(), 300) << "a slow car";
  EXPECT_EQ(board->m_Time, 0);

  Roll(6);
  board->OnEnter(CarObject());
  const float thrownAt = board->m_Time;
  EXPECT_GT(thrownAt, 3);
  EXPECT_FLOAT_EQ(bridgeBody->mass(), 10) << "the plank gives way under the car";
  RunFor(0.52);
  EXPECT_FLOAT_EQ(bridgeBody->mass(), 20000);
  // Takes away the car's own speed just before the kick, so that PeakRise measures the throw
  // alone.
  Still();
  EXPECT_GT(PeakRise(0.2), 4) << "thrown up 0.1 s later";

  // Only 0.52 + 0.2 + 1 = 1.72 s have passed since the throw, well within the 3 s, so even a fast
  // car must be refused and m_Time must not move.
  RunFor(1);
  Roll(6);
  board->OnEnter(CarObject());
  EXPECT_FLOAT_EQ(bridgeBody->mass(), 300) << "cooling down";
  EXPECT_EQ(board->m_Time, thrownAt);
}

TEST_F(SpringboardTest, ACarFallingOntoTheBoardIsThrownWithAThirdOfTheForce) {
  struct Case {
    engine::Vec2 velocity;
    bool downTri;
    bool thrown;
  };
  std::vector<float> kicks;
  // The same fall is tried without and with downTri, then a drive at the same speed. The first
  // case throws nothing and adds no kick, so kicks[0] belongs to the falling car and kicks[1] to
  // the driving one.
  for (Case c : {Case{{0, -6}, false, false}, Case{{0, -6}, true, true}, Case{{6, 0}, true, true}}) {
    Build(2, 2);
    board->downTri_ = c.downTri;
    RunFor(3.1);
    Body()->SetVelocity(c.velocity);
    for (auto& wheel : car->m_Wheels) wheel->SetVelocity(c.velocity);
    board->OnEnter(CarObject());
    // The board is new in each case and its m_Time starts at 0, so a value above 0 means that this
    // case threw the car.
    EXPECT_EQ(board->m_Time > 0, c.thrown) << c.downTri;
    if (c.thrown) {
      RunFor(0.52);
      Still();
      kicks.push_back(PeakRise(0.2));
    }
    engine->DestroyImmediate(board->gameObject());
  }
  ASSERT_EQ(kicks.size(), 2u);
  EXPECT_GT(kicks[1], 2) << "a driving car is thrown up";
  // The ratio is compared rather than the speeds, so the check holds whatever the car weighs. The
  // margin of 0.08 allows for what the physics steps add or take away.
  EXPECT_NEAR(kicks[0] / kicks[1], 0.3, 0.08) << "a falling one with 0.3 of the throw";
}

// ---------------------------------------------------------------- seesaw

TEST_F(Machines, ASeesawDropsItsRockForAFastCarAndPutsItAwayAgain) {
  GameObject* root = Make("Seesaw", {40, 0, 0});
  GameObject* boardObject = Make("Board", {0, 1, 0}, root);
  boardObject->AddComponent<engine::BoxCollider2D>()->SetSize({10, 0.4f});
  auto* rockBody = Rock(root, {4, 8, 0});
  GameObject* rock = rockBody->gameObject();
  auto* seesaw = Seesaw(root, boardObject, rock, {33, 2, 0});
  Frames(1);
  // The start position is kept in world coordinates: the root's 40 plus the rock's local 4 gives
  // 44. It is the place the rock returns to for the next car.
  EXPECT_EQ(seesaw->m_BallStartPos, (Vec3{44, 8, 0}));

  Roll(1);
  seesaw->OnEnter(CarObject());
  EXPECT_EQ(rockBody->bodyType(), engine::RigidbodyType2D::Kinematic) << "a slow car calls no rock";
  Roll(6);
  seesaw->OnEnter(CarObject());
  EXPECT_EQ(rockBody->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(rock->GetComponent<engine::Collider2D>()->enabled());
  // Long enough for the rock to fall from 8, hit the board and set off the second sound, and still
  // short of the 2.3 s at which it is put away.
  RunFor(1.5);
  EXPECT_LT(rock->transform().position().y, 4) << "it fell onto the board";
  EXPECT_GE(Played("rock_impact"), 1);
  EXPECT_GE(Played("spring_hit"), 1) << "0.2 s after the impact";
  // 1.5 + 0.9 = 2.4 s after the drop, just past the time at which the rock is frozen again and its
  // collider switched off.
  RunFor(0.9);
  EXPECT_EQ(rockBody->bodyType(), engine::RigidbodyType2D::Kinematic) << "put away 2.3 s after the drop";
  EXPECT_FALSE(rock->GetComponent<engine::Collider2D>()->enabled());

  // The next fast car finds it back at the top.
  seesaw->OnEnter(CarObject());
  // The rock must also be at rest at the top. With the speed of its last fall it would come down
  // sooner than the first time.
  EXPECT_EQ(rock->transform().position(), (Vec3{44, 8, 0}));
  EXPECT_EQ(rockBody->velocity(), (engine::Vec2{0, 0}));
}

// Tipped by its rock, the board's near end stands up off the ground like a step: a car put
// back at the start must find it lying as it did at first, its near end down.
TEST_F(Machines, ACarPutBackAtTheStartFindsTheSeesawLyingAsItFirstDid) {
  GameObject* root = Make("Seesaw", {40, 0, 0});
  GameObject* boardObject = Make("Board", {0, 1.2f, 0}, root);
  // A positive angle turns anticlockwise, so at 8 degrees the board's left end, the one towards
  // the car, lies low. It is within the hinge's limits of -9 and 9, so the hinge does not push it
  // off this angle.
  boardObject->transform().SetEulerAngles({0, 0, 8});
  boardObject->AddComponent<engine::BoxCollider2D>()->SetSize({14, 0.5f});
  auto* board = boardObject->AddComponent<engine::Rigidbody2D>();
  board->SetMass(400);
  auto* hinge = boardObject->AddComponent<engine::HingeJoint2D>();
  hinge->SetUseLimits(true);
  hinge->SetLimits({-9, 9});
  auto* rockBody = Rock(root, {5.2f, 8.5f, 0});
  rockBody->SetMass(9000);
  GameObject* rock = rockBody->gameObject();
  auto* seesaw = Seesaw(root, boardObject, rock, {26, 6, 0});
  Frames(1);

  Roll(6);
  seesaw->OnEnter(CarObject());
  RunFor(0.5);
  // The reset has to come while the rock is in the air. If it had landed already, the test would
  // no longer show that a falling rock is called off.
  ASSERT_GT(rock->transform().position().y, 4) << "the rock is still on its way down";
  // Where the board comes to rest in the park once its rock has rolled off.
  board->SetRotation(-1.4f);
  Frames(1);
  // Nothing is run between the reset and the checks on it, so the board must be turned back and
  // the rock put away within the call itself.
  car->ResetPos();
  EXPECT_NEAR(Off(Angle(boardObject), 8), 0, 0.5);
  EXPECT_FALSE(rock->GetComponent<engine::Collider2D>()->enabled()) << "the falling rock is put away at once";
  EXPECT_EQ(rockBody->bodyType(), engine::RigidbodyType2D::Kinematic);
  // In the seesaw test above, 1.5 s was time enough for the rock to drop onto the board. A rock
  // still falling would tip it here and show as a changed angle.
  RunFor(1.5);
  EXPECT_NEAR(Off(Angle(boardObject), 8), 0, 1) << "and nothing tips it again";
  Roll(6);
  seesaw->OnEnter(CarObject());
  EXPECT_EQ(rockBody->bodyType(), engine::RigidbodyType2D::Dynamic) << "the next fast car calls the rock as ever";
}

// ---------------------------------------------------------------- canal lock

class LockTest : public Machines {
 protected:
  using Water = game::CanalLock::WaterState;
  using Doors = game::CanalLock::DoorState;

  // The water has a solid collider of its own and a trigger on its child Splash, so a test can
  // tell whether just the triggers are switched off during the rise. Water heights are -1, 1 and
  // 3, gate heights 0 shut and 4 open, so each state has a position of its own.
  void SetUp() override {
    Machines::SetUp();
    GameObject* root = Make("Lock", {0, 0, 0});
    water = Make("Water", {0, -1, 0}, root);
    GameObject* splash = Make("Splash", {}, water);
    splash->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    water->AddComponent<engine::BoxCollider2D>()->SetSize({10, 1});
    door = Make("Gate", {-6, 4, 0}, root);
    lock = root->AddComponent<game::CanalLock>();
    lock->water_ = water;
    lock->doors_ = {door};
    lock->upTri_ = Trigger("Up Level", {20, 5, 0});
    lock->downTri_ = Trigger("Down Level", {-20, 5, 0});
    lock->midTri_ = Trigger("Mid Level", {-30, 5, 0});
    lock->waterTri_ = Trigger("Chamber", {0, 1, 0});
    lock->waterUpPos_ = 3;
    lock->waterDownPos_ = -1;
    lock->waterMidPos_ = 1;
    lock->doorUpPos_ = 4;
    lock->doorDownPos_ = 0;
    Frames(1);
  }
  bool SplashOn() const { return water->transform().Find("Splash")->gameObject()->GetComponent<engine::Collider2D>()->enabled(); }
  // Sends the car to the level handler. A fresh lock does nothing in its chamber, so tests that
  // want a rise first call this with the lower trigger.
  void Enter(GameObject* trigger) { lock->OnLevelTrigger(trigger, CarObject()); }

  GameObject *water = nullptr, *door = nullptr;
  game::CanalLock* lock = nullptr;
};

TEST_F(LockTest, LevelTriggersSetTheLevelsAtOnce) {
  struct Case {
    GameObject* trigger;
    Water water;
    Doors doors;
    float waterY, doorY;
  };
  // The cases run on one lock, one after the other, so each must replace the levels of the one
  // before. The gate is shut only at the upper level.
  for (Case c : {Case{lock->downTri_.Get(), Water::Down, Doors::Up, -1, 4}, Case{lock->upTri_.Get(), Water::Up, Doors::Down, 3, 0},
                 Case{lock->midTri_.Get(), Water::Mid, Doors::Up, 1, 4}}) {
    Enter(c.trigger);
    EXPECT_EQ(lock->GetWaterState(), c.water) << c.trigger->name();
    EXPECT_EQ(lock->GetDoorState(), c.doors) << c.trigger->name();
    EXPECT_EQ(water->transform().localPosition(), (Vec3{0, c.waterY, 0})) << c.trigger->name();
    EXPECT_EQ(door->transform().localPosition(), (Vec3{-6, c.doorY, 0})) << c.trigger->name();
  }
  // The last case left the water at Mid, so a stranger at the lower trigger would show by changing
  // it to Down.
  lock->OnLevelTrigger(lock->downTri_.Get(), Make("Stranger"));
  EXPECT_EQ(lock->GetWaterState(), Water::Mid) << "only the car sets a level";
}

TEST_F(LockTest, TheChamberShutsTheGateAndTheWaterCarriesTheCarUpIn5Seconds) {
  lock->OnChamber(CarObject());
  EXPECT_EQ(lock->GetDoorState(), Doors::Up) << "with the water already up the chamber does nothing";
  Enter(lock->downTri_.Get());
  lock->OnChamber(CarObject());
  EXPECT_EQ(lock->GetDoorState(), Doors::MoveDown);
  EXPECT_EQ(Played("sluices_close"), 1);
  // The gate takes 0.5 s to shut and the water starts only then. Taking the car along sooner would
  // lift it with the gate still open.
  RunFor(0.52);
  EXPECT_NEAR(door->transform().localPosition().y, 0, 1e-4);
  EXPECT_EQ(lock->GetWaterState(), Water::MoveUp);
  EXPECT_EQ(car->transform().parent(), &water->transform());
  EXPECT_EQ(car->GetControlState(), Control::PlayerControl) << "the child still drives";
  EXPECT_FALSE(SplashOn()) << "the water's triggers rest while it rises";
  EXPECT_TRUE(water->GetComponent<engine::Collider2D>()->enabled()) << "its solid collider stays";

  // Levels are ignored on the way up.
  for (GameObject* trigger : {lock->downTri_.Get(), lock->upTri_.Get(), lock->midTri_.Get()}) Enter(trigger);
  // The chamber is entered again while the water rises; a second start would carry the rise past
  // the end that is checked below.
  lock->OnChamber(CarObject());
  EXPECT_EQ(lock->GetWaterState(), Water::MoveUp);
  EXPECT_EQ(lock->GetDoorState(), Doors::MoveDown);

  // 0.52 + 4.9 = 5.42 s, just before the end of the 0.5 s gate and the 5 s rise. The next 0.15 s
  // make 5.57 s, just after it.
  RunFor(4.9);
  EXPECT_EQ(lock->GetWaterState(), Water::MoveUp);
  RunFor(0.15);
  EXPECT_EQ(lock->GetWaterState(), Water::Up);
  EXPECT_NEAR(water->transform().localPosition().y, 3, 1e-4);
  EXPECT_EQ(car->transform().parent(), nullptr);
  EXPECT_TRUE(SplashOn());
  EXPECT_EQ(lock->GetDoorState(), Doors::MoveDown) << "the gate stays shut until a level trigger";
  lock->OnChamber(CarObject());
  EXPECT_EQ(lock->GetWaterState(), Water::Up) << "the chamber does nothing with the water up";
}

TEST_F(LockTest, ALockTakenAwayWhileTheWaterRisesPutsTheCarDown) {
  Enter(lock->downTri_.Get());
  lock->OnChamber(CarObject());
  RunFor(1);
  ASSERT_EQ(car->transform().parent(), &water->transform());
  // Destroys the component but not the water object, so the car would stay the water's child if
  // the lock did not release it on its way out.
  engine->DestroyImmediate(lock);
  EXPECT_EQ(car->transform().parent(), nullptr);
  RunFor(5);
  EXPECT_TRUE(exp->car_);
}

TEST_F(LockTest, ACarThatGoesWhileTheWaterRisesLetsTheRiseEnd) {
  Enter(lock->downTri_.Get());
  lock->OnChamber(CarObject());
  RunFor(1);
  // The car is taken off the water before it is destroyed, so the lock loses it in two ways at
  // once: it is no longer a child, and soon no longer there.
  car->transform().SetParent(nullptr, true);
  engine->Destroy(CarObject());
  // 1 + 5 = 6 s since the chamber, past the 5.5 s of gate and rise. The end must still switch the
  // triggers back on with no car to put down.
  RunFor(5);
  EXPECT_EQ(lock->GetWaterState(), Water::Up);
  EXPECT_TRUE(SplashOn());
}

TEST_F(LockTest, ACarPutBackWhileTheWaterRisesIsLetGoAtOnce) {
  Enter(lock->downTri_.Get());
  lock->OnChamber(CarObject());
  RunFor(1);
  ASSERT_EQ(car->transform().parent(), &water->transform());
  car->ResetPos();
  EXPECT_EQ(car->transform().parent(), nullptr) << "the water does not lift the car off the start";
  const float y = CarPosition().y;
  // The water goes on rising through this second. A car still held by it would climb along, so the
  // height may grow by less than half a unit.
  RunFor(1);
  EXPECT_LT(CarPosition().y, y + 0.5f);
  // 1 + 1 + 3.6 = 5.6 s in all, just past the end of the rise at 5.5 s.
  RunFor(3.6);
  EXPECT_EQ(lock->GetWaterState(), Water::Up) << "the rise ends as ever";
  EXPECT_TRUE(SplashOn());
  Enter(lock->downTri_.Get());
  EXPECT_EQ(lock->GetWaterState(), Water::Down) << "the way in sets the lock for the car's next visit";
  EXPECT_EQ(lock->GetDoorState(), Doors::Up);
}

// ---------------------------------------------------------------- double door

class DoorTest : public Machines {
 protected:
  // A leaf hanging from a hinge at the top (left joint) or standing on one at the bottom (right).
  engine::HingeJoint2D* Leaf(const std::string& name, Vec3 hinge, float down) {
    // The object's origin is the hinge, and the 3 unit long box is moved by half its length: -1
    // hangs it below the hinge, 1 stands it above. The upper leaf thus covers y 3 to 6 and the
    // lower one 0.2 to 3.2.
    GameObject* leaf = Make(name, hinge);
    leaf->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 3});
    leaf->GetComponent<engine::BoxCollider2D>()->SetOffset({0, down * 1.5f});
    auto* body = leaf->AddComponent<engine::Rigidbody2D>();
    // Without gravity the leaves do not swing under their own weight, so what moves them is a
    // push, the car or the door.
    body->SetGravityScale(0);
    body->SetMass(3000);  // as heavy as the car, or the hinge's limits give way under it
    auto* joint = leaf->AddComponent<engine::HingeJoint2D>();
    joint->SetUseLimits(true);
    joint->SetLimits(game::DoubleDoor::ShutLimits());
    return joint;
  }
  void SetUp() override {
    Machines::SetUp();
    // The trigger is 6 wide around x = 38, so it starts at 35, five units before the leaves at 40.
    // The wall stands in the same place as the leaves, and they could not swing if they collided
    // with it.
    GameObject* frame = Trigger("Door", {38, 3, 0}, {6, 6});
    wall = Make("Wall", {40, 3, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 6});
    door = frame->AddComponent<game::DoubleDoor>();
    door->leftJoint_ = Leaf("Upper Leaf", {40, 6, 0}, -1);
    door->rightJoint_ = Leaf("Lower Leaf", {40, 0.2f, 0}, 1);
    door->ignoreColliders_ = {wall};
    Frames(1);
  }
  // Pushes both leaves the way a car from the left would and lets them swing.
  void Push() {
    // The signs differ because one leaf hangs and the other stands: turning the hanging one
    // anticlockwise and the standing one clockwise moves both free ends to the right, the way the
    // car drives.
    door->leftJoint_->attachedRigidbody()->SetAngularVelocity(200);
    door->rightJoint_->attachedRigidbody()->SetAngularVelocity(-200);
    RunFor(1);
  }

  GameObject* wall = nullptr;
  game::DoubleDoor* door = nullptr;
};

TEST_F(DoorTest, OnlyASlowCarOpensItAndBothLeavesSwingOpenThenShut) {
  Roll(9);
  door->OnCarNear(CarObject());
  // The car is stopped as soon as the door has judged its speed, so it does not roll on into the
  // leaves and disturb their angles.
  Still();
  EXPECT_FALSE(door->m_OpenFlag) << "a fast car meets locked leaves";
  // The same push is used on locked and on open leaves, so the difference in angle comes from the
  // limits alone.
  Push();
  EXPECT_NEAR(door->leftJoint_->jointAngle(), 0, 3);
  EXPECT_NEAR(door->rightJoint_->jointAngle(), 0, 3);

  Roll(4);
  door->OnCarNear(CarObject());
  Still();
  EXPECT_TRUE(door->m_OpenFlag);
  EXPECT_EQ(Played("door_open"), 1);
  // The leaves open in opposite directions, so one range runs from 0 to 120 and the other from
  // -120 to 0. The lower bound must come first in both.
  for (auto* joint : {door->leftJoint_.Get(), door->rightJoint_.Get()})
    EXPECT_LE(joint->limits().min, joint->limits().max) << "an ordered range";
  EXPECT_EQ(door->leftJoint_->limits(), (engine::JointAngleLimits2D{0, 120}));
  EXPECT_EQ(door->rightJoint_->limits(), (engine::JointAngleLimits2D{-120, 0}));
  Push();
  EXPECT_GT(door->leftJoint_->jointAngle(), 30) << "the upper leaf swings up the car's way";
  EXPECT_LT(door->leftJoint_->jointAngle(), 121);
  EXPECT_LT(door->rightJoint_->jointAngle(), -30) << "the lower leaf swings down the other way";
  EXPECT_GT(door->rightJoint_->jointAngle(), -121);

  // With the second spent in Push this is 5.1 s after opening, still before the 6 s. The next 2 s
  // make 7.1 s and take it past the lock.
  RunFor(4.1);
  EXPECT_TRUE(door->m_OpenFlag);
  RunFor(2);
  EXPECT_FALSE(door->m_OpenFlag) << "locked 6 s after opening";
  EXPECT_EQ(door->leftJoint_->limits(), game::DoubleDoor::ShutLimits());
  EXPECT_EQ(door->rightJoint_->limits(), game::DoubleDoor::ShutLimits());
  RunFor(1);
  EXPECT_NEAR(door->leftJoint_->jointAngle(), 0, 3) << "shut";
  EXPECT_NEAR(door->rightJoint_->jointAngle(), 0, 3) << "shut";
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(door->leftJoint_->gameObject()->GetComponent<engine::Collider2D>(),
                                                    wall->GetComponent<engine::Collider2D>()));
}

TEST_F(DoorTest, ItOpensAgainOnlyAfterItHasShut) {
  Roll(4);
  door->OnCarNear(CarObject());
  Still();
  RunFor(3);
  Roll(4);
  door->OnCarNear(CarObject());
  Still();
  EXPECT_EQ(Played("door_open"), 1) << "open already";
  // 3 + 3.1 = 6.1 s after the first opening but only 3.1 s after the second visit. A visit that
  // started the time anew would keep the door open here.
  RunFor(3.1);
  EXPECT_FALSE(door->m_OpenFlag) << "6 s after the first opening, not the second";
  Roll(2);
  door->OnCarNear(CarObject());
  EXPECT_TRUE(door->m_OpenFlag);
  EXPECT_EQ(Played("door_open"), 2);
}

// The car really drives here: it is too fast at first, is stopped by the locked leaves, and must
// then be slow enough to be let through without help.
TEST_F(DoorTest, ACarThatBouncedOffComesBackSlowlyAndIsLetThrough) {
  // Driving at the door from the left with a finger held right of the car.
  wall->SetActive(false);
  Down(Beside(400));
  float fastInside = 0;  // the car's speed inside the door's trigger while the leaves were locked
  // Ends when the car is past the door, at x = 44, or after 600 frames, so a car that stays stuck
  // fails the checks below and does not hang the test.
  for (int i = 0; i < 600 && CarPosition().x < 44; ++i) {
    Frames(1);
    // The car's front is taken as 2.9 ahead of its middle and the trigger begins at 38 - 3 = 35,
    // so speeds count once the middle is past 32.1. Only frames with the leaves still locked
    // matter.
    if (!door->m_OpenFlag && CarPosition().x + 2.9f > 35) fastInside = std::max(fastInside, Body()->velocity().Length());
  }
  EXPECT_GE(fastInside, 8) << "the car came fast into the trigger and the leaves stayed locked";
  EXPECT_TRUE(door->m_OpenFlag) << "slowed by them, it opened the door";
  EXPECT_GT(CarPosition().x, 44) << "and went through";
  EXPECT_TRUE(door->m_OpenFlag);
}

// ---------------------------------------------------------------- loop road

class LoopTest : public Machines {
 protected:
  // The seven triggers stand at x = 100 to 160, ten apart and away from the loop at 80, so none
  // overlaps another or the road. The flap starts at 19, the angle it has when switched to the
  // right.
  void SetUp() override {
    Machines::SetUp();
    GameObject* root = Make("Loop", {80, 0, 0});
    pole = Make("Flap", {0, 0, 0}, root);
    GameObject* flapPart = Make("Flap Board", {1, 0, 0}, pole);
    flapPart->AddComponent<engine::BoxCollider2D>();
    road = Make("Road", {}, root);
    road->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-4, 6}, {0, 10}, {4, 6}});
    loop = root->AddComponent<game::LoopRoad>();
    loop->pole_ = pole;
    loop->road_ = road;
    int i = 0;
    // Goes through the fields by address, so each weak reference in the loop itself is filled and
    // not a copy of it.
    for (auto* field : {&loop->enterTrigger_, &loop->poleModeTriLeft_, &loop->poleModeTriRight_, &loop->exitTriLeft_,
                        &loop->exitTriRight_, &loop->preEnterTriLeft_, &loop->preEnterTriRight_})
    {
      *field = Trigger("Trigger " + std::to_string(i), {100.0f + 10.0f * static_cast<float>(i), 3, 0});
      ++i;
    }
    pole->transform().SetEulerAngles({0, 0, 19});
    Frames(1);
  }
  void Enter(const engine::WeakRef<GameObject>& trigger) { loop->OnTrigger(trigger.Get(), CarObject()); }

  GameObject *pole = nullptr, *road = nullptr;
  game::LoopRoad* loop = nullptr;
};

TEST_F(LoopTest, TheFourPoleTriggersSwitchTheFlap) {
  using Pole = game::LoopRoad::PoleState;
  // Holds a pointer to the field rather than the trigger, so the table names the loop's members
  // and the object is looked up when the case runs.
  struct Case {
    engine::WeakRef<GameObject> game::LoopRoad::*trigger;
    Pole pole;
    float angle;
  };
  // The order alternates left and right, so each trigger has to turn the flap away from where the
  // one before left it. Two alike in a row would let a dead trigger pass.
  for (Case c : {Case{&game::LoopRoad::preEnterTriRight_, Pole::Left, 147}, Case{&game::LoopRoad::preEnterTriLeft_, Pole::Right, 19},
                 Case{&game::LoopRoad::poleModeTriLeft_, Pole::Left, 147}, Case{&game::LoopRoad::poleModeTriRight_, Pole::Right, 19}}) {
    Enter(loop->*(c.trigger));
    EXPECT_EQ(loop->GetPoleState(), c.pole);
    RunFor(0.35);
    EXPECT_NEAR(Off(Angle(pole), c.angle), 0, 0.5);
  }
}

TEST_F(LoopTest, TheLoopTakesTheCarIntoClingingModeAndTheExitsHandItBack) {
  auto* body = car->bodyCollider_->GetComponent<engine::Collider2D>();
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(body, road->GetComponent<engine::Collider2D>()));
  // The collider is on a child of the flap, not on the flap itself, so this also shows that the
  // parts below the pole are covered.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(body, pole->transform().GetChild(0)->gameObject()->GetComponent<engine::Collider2D>()));
  auto* wheel = car->leftWheel_->GetComponentInChildren<engine::Collider2D>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(wheel, road->GetComponent<engine::Collider2D>())) << "the wheels run on it";

  Enter(loop->enterTrigger_);
  EXPECT_EQ(car->GetDriveMode(), game::Car::DriveMode::Agravic);
  EXPECT_EQ(Played("big_circle"), 1);
  // While the car clings, the second suspension value is 15; after an exit or a reset it is 7
  // again. The other two stay the same, so a wrong way back shows in this value.
  for (auto* joint : {car->leftWheelJoint_.Get(), car->rightWheelJoint_.Get()})
    EXPECT_EQ(joint->suspension(), (engine::JointSuspension2D{0.7f, 15, 90}));
  Enter(loop->enterTrigger_);
  EXPECT_EQ(Played("big_circle"), 1) << "said once, on the way in";

  // The first pass finds the car clinging already; the second has to take it in again after the
  // left exit, which shows that the loop can be used more than once.
  for (auto exit : {&game::LoopRoad::exitTriLeft_, &game::LoopRoad::exitTriRight_}) {
    Enter(loop->enterTrigger_);
    // The finger goes down while the car clings and stays down through the exit. The car must
    // ignore it at first and then obey it without a new touch.
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 300});
    Frames(1);
    EXPECT_EQ(car->GetDriveState(), State::Inertia) << "the fingers do nothing while it clings";
    Enter(loop->*exit);
    EXPECT_EQ(car->GetDriveMode(), game::Car::DriveMode::Default);
    EXPECT_EQ(car->GetDriveState(), State::Forward) << "the finger on the screen drives on";
    for (auto* joint : {car->leftWheelJoint_.Get(), car->rightWheelJoint_.Get()})
      EXPECT_EQ(joint->suspension(), (engine::JointSuspension2D{0.7f, 7, 90}));
    // Lifts the finger again, so that the next pass starts with no finger on the screen.
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 300});
    Frames(1);
  }
}

// The reset must undo the same three things as an exit: the clinging mode, the stiffer suspension
// and the ignored fingers. No exit trigger is entered here, so the loop or the car has to do it on
// the reset itself.
TEST_F(LoopTest, ACarPutBackWhileItClingsIsHandedBackToGravityAndTheFingers) {
  Enter(loop->enterTrigger_);
  ASSERT_EQ(car->GetDriveMode(), game::Car::DriveMode::Agravic);
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, 0, {1200, 300});
  Frames(1);
  car->ResetPos();
  EXPECT_EQ(car->GetDriveMode(), game::Car::DriveMode::Default);
  EXPECT_EQ(car->GetDriveState(), State::Forward) << "the finger on the screen drives on";
  for (auto* joint : {car->leftWheelJoint_.Get(), car->rightWheelJoint_.Get()})
    EXPECT_EQ(joint->suspension(), (engine::JointSuspension2D{0.7f, 7, 90}));
  engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, 0, {1200, 300});
  Frames(1);
}

}  // namespace
