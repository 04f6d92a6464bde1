// The car dresses itself from the record: body picture, wheels, roof light, the
// decorations in order, and the driver; odd records still give a whole car.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/content/loader.h"
#include "engine/physics/joints2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/managers.h"
#include "game/drive/fire.h"
#include "tests/game/drive/drive_fixture.h"

namespace {

using BuildTest = test::DriveFixture;

// Builds cars from records, complete, sparse or damaged, and compares the resulting object tree
// with what the record asked for. Deco makes one decoration entry and ChildNames lists the living
// children in order, so a whole build can be checked as one list of names. Drive does the
// building; replaced placeholders stay in the tree until the end of the first frame, and Settle
// lets the joints and wheels come to rest before positions are compared. One test loads a small
// car from text instead, to pin down how a field picks one of several joints on the same object.
game::DecorateData Deco(int id, engine::Vec3 pos, float degrees, int order) {
  game::DecorateData d;
  d.id_ = id;
  d.pos_ = pos;
  d.rot_ = engine::Quat::Euler(0, 0, degrees);
  d.ord_ = order;
  return d;
}

std::vector<std::string> ChildNames(const engine::GameObject& o) {
  std::vector<std::string> names;
  // A destroyed child stays in the list until the end of its frame, so it is filtered out here.
  for (auto& child : o.children())
    if (child->IsAlive()) names.push_back(child->name());
  return names;
}

TEST_F(BuildTest, TheRecordsWheelsRoofLightAndDecorationsGoOnInOrder) {
  game::CarData record(0);
  // The ids differ from side to side so that swapped wheels would be noticed.
  record.leftWheelID_ = 1;
  record.rightWheelID_ = 0;
  record.topLightID_ = 1;
  record.rockets_ = {Deco(0, {-1.5f, 0.4f, 0}, 30, 7)};
  record.smokes_ = {Deco(0, {-1.8f, -0.2f, 0}, 0, 4)};
  record.props_ = {Deco(1, {0.5f, 0.6f, 0}, -10, 9), Deco(0, {1, 0.6f, 0}, 0, 3)};
  Drive(record);
  ASSERT_NE(car, nullptr);
  Frames(1);  // the placeholders go at the end of the first frame

  // The authored children keep their places and the new parts follow: left wheel, right wheel,
  // rockets, smokes, props. Within a kind the record's order holds, not the id's, so Prop1 comes
  // before Prop0.
  EXPECT_THAT(ChildNames(*car->gameObject()),
              ::testing::ElementsAre("Body", "CarBody", "GCenter", "Rocker", "TopLightPos", "TerrainDetection", "HuoYan",
                                     "Wheel1", "Wheel0", "Rocket0", "Smoke0", "Prop1", "Prop0"));
  EXPECT_EQ(car->leftWheel_->name(), "Wheel1");
  EXPECT_EQ(car->rightWheel_->name(), "Wheel0");
  auto* leftBody = car->leftWheel_->GetComponent<engine::Rigidbody2D>();
  auto* rightBody = car->rightWheel_->GetComponent<engine::Rigidbody2D>();
  // Index 0 is the left wheel and index 1 the right.
  EXPECT_EQ(car->m_Wheels[0].Get(), leftBody);
  EXPECT_EQ(car->m_Wheels[1].Get(), rightBody);
  // Each side has a wheel joint and a spring, and both must be tied to the new wheel's body. One
  // still tied to the placeholder would lose its partner when that is destroyed.
  EXPECT_EQ(car->leftWheelJoint_->connectedBody(), leftBody);
  EXPECT_EQ(car->leftWheelSpring_->connectedBody(), leftBody);
  EXPECT_EQ(car->rightWheelJoint_->connectedBody(), rightBody);
  EXPECT_EQ(car->rightWheelSpring_->connectedBody(), rightBody);
  EXPECT_NE(car->leftWheelJoint_.Get(), car->rightWheelJoint_.Get()) << "the second joint on the same object";

  EXPECT_THAT(ChildNames(*car->topLightPos_), ::testing::ElementsAre("TopLight1"));
  EXPECT_EQ(car->topLight_->name(), "TopLight1");
  // The light takes its place from the holder it hangs on, so its own offset is zero.
  EXPECT_EQ(car->topLight_->transform().localPosition(), (engine::Vec3{}));

  engine::GameObject* rocket = car->gameObject()->transform().Find("Rocket0")->gameObject();
  EXPECT_EQ(rocket->transform().localPosition(), (engine::Vec3{-1.5f, 0.4f, 0}));
  EXPECT_NEAR(rocket->transform().localEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(rocket->transform().localScale(), engine::Vec3::One());
  EXPECT_EQ(rocket->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
  engine::GameObject* flame = rocket->transform().GetChild(0)->gameObject();
  // The flame is drawn one step below the order given for its rocket: 7 gives 6.
  EXPECT_EQ(flame->GetComponent<engine::SpriteRenderer>()->sortingOrder, 6) << "behind its rocket";
  EXPECT_NE(flame->GetComponent<game::Fire>(), nullptr) << "the first child is the flame";
  EXPECT_EQ(rocket->transform().GetChild(1)->gameObject()->GetComponent<game::Fire>(), nullptr);

  engine::GameObject* prop = car->gameObject()->transform().Find("Prop1")->gameObject();
  EXPECT_EQ(prop->GetComponent<engine::SpriteRenderer>()->sortingOrder, 9);
  // Angles are read back between 0 and 360, so the -10 degrees of the record come out as 350.
  EXPECT_NEAR(prop->transform().localEulerAngles().z, 350, 1e-3);
  EXPECT_EQ(car->gameObject()->transform().Find("Smoke0")->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 4);
  EXPECT_FALSE(car->flame_->activeSelf());

  // The driver sits in the cab, not yet driving.
  engine::Animator* dino = car->m_DinoAnim.Get();
  ASSERT_NE(dino, nullptr);
  EXPECT_EQ(dino->gameObject()->parent(), car->rocker_.Get());
  EXPECT_EQ(dino->transform().localPosition(), (engine::Vec3{-3.54f, -1.58f, 0}));
  EXPECT_FALSE(dino->GetBool("IsDriving"));

  // Positions are compared only after the springs have come to rest; before that the wheels still
  // swing about their anchors.
  Settle();
  EXPECT_NEAR((leftBody->position() - car->m_Rigidbody->position()).x, -1.5f, 0.05) << "held by the joints' anchors";
  EXPECT_NEAR((rightBody->position() - car->m_Rigidbody->position()).x, 1.5f, 0.05);
}

TEST_F(BuildTest, JointsOnOneObjectAreNamedByTheirPlace) {
  // Gives null when the text does not parse; the reasons are collected in errors.
  auto load = [](const std::string& text, std::vector<engine::ContentError>& errors) {
    auto doc = engine::Content::Parse("car.json", text, errors);
    return doc ? engine::Content::LoadTemplate("car.json", *doc, errors) : nullptr;
  };
  // RIGHT is a mark that each case replaces with its own reference. The search is case-sensitive,
  // so the field name _RightWheelJoint is not hit.
  const std::string body = R"({"name": "Car", "components": [{"type": "Rigidbody2D"}, {"type": "WheelJoint2D"},
      {"type": "WheelJoint2D"}, {"type": "Car", "_LeftWheelJoint": ".", "_RightWheelJoint": "RIGHT"}],
      "children": [{"name": "A#1", "components": [{"type": "Rigidbody2D"}, {"type": "WheelJoint2D"}]}]})";
  auto with = [&](const std::string& right) {
    std::string text = body;
    text.replace(text.find("RIGHT"), 5, right);
    return text;
  };
  std::vector<engine::ContentError> errors;
  // The number after # counts from zero among components of the field's type on that object: "."
  // takes the first joint and ".#1" the second.
  auto tree = load(with(".#1"), errors);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(errors.empty());
  auto* made = tree->GetComponent<game::Car>();
  auto joints = tree->GetComponents<engine::WheelJoint2D>();
  EXPECT_EQ(made->leftWheelJoint_.Get(), joints[0]);
  EXPECT_EQ(made->rightWheelJoint_.Get(), joints[1]);

  errors.clear();
  // A child whose real name is A#1 wins over reading #1 as a place, otherwise such an object could
  // not be referred to.
  tree = load(with("A#1"), errors);
  EXPECT_TRUE(errors.empty()) << "an object whose name ends in #1 is that object";
  EXPECT_EQ(tree->GetComponent<game::Car>()->rightWheelJoint_->gameObject()->name(), "A#1");

  errors.clear();
  // Place 2 is the third joint, and the message counts from one: the object has 2, not 3.
  load(with(".#2"), errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].message, ::testing::HasSubstr("has 2 components of the field's type, not 3"));
}

TEST_F(BuildTest, NoRoofLightKeepsThePlaceholderAndNoPictureKeepsTheBlankBody) {
  Drive(game::CarData(0));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->topLight_->name(), "TopLight");
  EXPECT_EQ(car->body_->GetComponent<engine::SpriteRenderer>()->sprite->name, "Textures/blank");
  // Having no roof light and no picture is an ordinary record, so it passes without a warning,
  // unlike an id that points nowhere.
  EXPECT_FALSE(Logged("warning"));
}

TEST_F(BuildTest, ThePaintedBodyPictureIsShownTheRightWayUp) {
  engine::Image picture;
  picture.width = 64;
  picture.height = 32;
  // The image is stored from the top row down, four bytes a pixel, so the first 64 * 4 bytes are
  // the top row.
  picture.rgba.assign(64 * 32 * 4, 0);
  for (int x = 0; x < 64; ++x) {  // the top row red, the rest clear
    picture.rgba[x * 4] = 255;
    picture.rgba[x * 4 + 3] = 255;
  }
  // SaveCar works on the data manager's current car, so one has to be in place first.
  game::Mgr::Data()->car_ = std::make_shared<game::CarData>(0);
  game::Mgr::Data()->SaveCar(picture);
  // Copied after saving, because that is when the record receives the name of its picture.
  game::CarData record = *game::Mgr::Data()->car_;
  ASSERT_FALSE(record.bodyName_.empty());
  Drive(record);
  ASSERT_NE(car, nullptr);
  auto sprite = car->body_->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect.width, 64);
  EXPECT_EQ(sprite->rect.height, 32);
  EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
  // Texture rows count from the bottom, so the picture's first row has to arrive at row 31 of 32.
  // An unflipped copy would put the red at row 0.
  EXPECT_EQ(sprite->texture->GetPixel32(3, 31), (engine::Color32{255, 0, 0, 255})) << "top row of the picture";
  EXPECT_EQ(sprite->texture->GetPixel32(3, 0).a, 0);
}

TEST_F(BuildTest, OddRecordsStillGiveAWholeCar) {
  struct Case {
    const char* what;
    std::function<void(game::CarData&)> change;
    const char* warning;
    std::function<void(game::Car&)> check;
  };
  // A bad id falls back to template 0 of its kind with a warning, whether it is too large or
  // negative, and an unreadable picture leaves the blank body. In each case the car must still be
  // able to stand.
  const std::vector<Case> cases = {
      {"wheel beyond the list", [](game::CarData& r) { r.leftWheelID_ = 7; }, "no wheel template 7",
       [](game::Car& c) {
         EXPECT_EQ(c.leftWheel_->name(), "Wheel0");
         EXPECT_NE(c.m_Wheels[0].Get(), nullptr);
       }},
      {"negative wheel", [](game::CarData& r) { r.rightWheelID_ = -2; }, "no wheel template -2",
       [](game::Car& c) { EXPECT_EQ(c.rightWheel_->name(), "Wheel0"); }},
      {"roof light beyond the list", [](game::CarData& r) { r.topLightID_ = 9; }, "no roof light template 9",
       [](game::Car& c) { EXPECT_EQ(c.topLight_->name(), "TopLight0"); }},
      {"rocket beyond the list", [](game::CarData& r) { r.rockets_ = {Deco(3, {}, 0, 1)}; }, "no rocket template 3",
       [](game::Car& c) { EXPECT_NE(c.transform().Find("Rocket0"), nullptr); }},
      {"missing body picture", [](game::CarData& r) { r.bodyName_ = "Body20250101000000.png"; },
       "The body picture Body20250101000000.png cannot be read",
       [](game::Car& c) { EXPECT_EQ(c.body_->GetComponent<engine::SpriteRenderer>()->sprite->name, "Textures/blank"); }},
      {"body picture outside the store", [](game::CarData& r) { r.bodyName_ = "../../etc/passwd"; },
       "cannot be read", [](game::Car& c) {
         EXPECT_EQ(c.body_->GetComponent<engine::SpriteRenderer>()->sprite->name, "Textures/blank");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    // A new record for each case, so that one case's damage does not carry over to the next.
    game::CarData record(0);
    c.change(record);
    Drive(record);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(Logged(c.warning));
    c.check(*car);
    Settle();
    EXPECT_NEAR(car->transform().position().y, 1.4, 0.4) << "on its wheels";
  }
}

TEST_F(BuildTest, ABodyWithNoTemplateDrivesAsBodyZero) {
  Drive(game::CarData(5));
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(Logged("no car template for body 5"));
  EXPECT_EQ(car->gameObject()->name(), "Car0");
  EXPECT_NEAR(car->transform().position().x, 0, 0.01) << "at the start point";
  // Measured before the car settles, so it is still at the starting height of 1.6, not at the 1.4
  // or so it sinks to on its wheels.
  EXPECT_NEAR(car->transform().position().y, 1.6, 0.05);
}

}  // namespace
