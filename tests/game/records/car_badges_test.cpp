// Finish badges in the stored car record: this game reads them back, a game from before
// badges still reads every car of a list this game wrote, and this game reads the lists of
// that older game as cars without a badge.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/save_container.h"
#include "game/records/car_data.h"

namespace {

using game::CarData;
using game::DecorateData;

// The car record as the game wrote and read it before badges, field for field.
struct OldCar {
  int32_t id = 0;
  std::string body;
  int32_t left = 0, right = 0, light = -1;
  std::vector<DecorateData> rockets, smokes, props;
};

class OldCarSerializer final : public engine::Serializer<OldCar> {
 public:
  void Write(engine::Writer& w, const OldCar& c) const override {
    game::DecorateDataSerializer d;
    w.I32(c.id);
    w.Text(c.body);
    w.I32(c.left);
    w.I32(c.right);
    w.I32(c.light);
    engine::WriteList(w, c.rockets, d);
    engine::WriteList(w, c.smokes, d);
    engine::WriteList(w, c.props, d);
  }
  std::optional<OldCar> Read(engine::Reader& r) const override {
    game::DecorateDataSerializer d;
    OldCar c;
    c.id = r.I32();
    c.body = r.Text(255);
    c.left = r.I32();
    c.right = r.I32();
    c.light = r.I32();
    auto rockets = engine::ReadList(r, d);
    auto smokes = engine::ReadList(r, d);
    auto props = engine::ReadList(r, d);
    if (!r.Ok() || !rockets || !smokes || !props) return std::nullopt;
    c.rockets = *rockets;
    c.smokes = *smokes;
    c.props = *props;
    return c;
  }
};

CarData Car(int32_t badges, int props) {
  CarData car(2);
  car.bodyName_ = "Body20260101000000.png";
  car.leftWheelID_ = 1;
  car.topLightID_ = 0;
  car.rockets_.push_back({1, {0.5f, 0.25f, 0}, {}, 35});
  for (int i = 0; i < props; ++i) car.props_.push_back({i, {0, 1.0f + static_cast<float>(i), 0}, {}, 40 + i});
  car.badges_ = badges;
  return car;
}

struct Case {
  const char* what;
  int32_t badges;
  int props;
};

class CarBadges : public ::testing::TestWithParam<Case> {};

TEST_P(CarBadges, SurviveTheStoreAndAnOlderGameKeepsEveryCar) {
  const Case c = GetParam();
  const std::vector<CarData> cars = {Car(c.badges, c.props), Car(0, 1)};
  const std::vector<uint8_t> stored = engine::EncodeSaveList(cars, game::CarDataSerializer{});
  std::string why;

  auto back = engine::DecodeSaveList(stored, game::CarDataSerializer{}, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].badges_, c.badges);
  EXPECT_EQ((*back)[0].props_.size(), static_cast<size_t>(c.props)) << "the badges are no prop of this game";
  EXPECT_EQ((*back)[0].rockets_.size(), 1u);
  EXPECT_EQ((*back)[1].badges_, 0);

  // The older game reads both cars with all their fields, and at most one entry more among the props.
  auto old = engine::DecodeSaveList(stored, OldCarSerializer{}, why);
  ASSERT_TRUE(old) << why;
  ASSERT_EQ(old->size(), 2u);
  EXPECT_EQ((*old)[0].body, cars[0].bodyName_);
  EXPECT_EQ((*old)[0].left, 1);
  EXPECT_EQ((*old)[0].rockets.size(), 1u);
  EXPECT_EQ((*old)[0].props.size(), static_cast<size_t>(c.props + (c.badges ? 1 : 0)));
  EXPECT_EQ((*old)[1].props.size(), 1u);

  // Written back by the older game as it read it, the badges are still there for this one.
  auto again = engine::DecodeSaveList(engine::EncodeSaveList(*old, OldCarSerializer{}), game::CarDataSerializer{}, why);
  ASSERT_TRUE(again) << why;
  EXPECT_EQ((*again)[0].badges_, c.badges);
  EXPECT_EQ((*again)[0].props_.size(), static_cast<size_t>(c.props));
}

INSTANTIATE_TEST_SUITE_P(Records, CarBadges,
                         ::testing::Values(Case{"none", 0, 0}, Case{"the meadow", 1 << 1, 0},
                                           Case{"all three, beside props", (1 << 1) | (1 << 2) | (1 << 3), 2}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name = param.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(CarBadgesOfOlderGames, AListWrittenBeforeBadgesReadsAsCarsWithoutOne) {
  OldCar old;
  old.id = 3;
  old.body = "Body20250101000000.png";
  old.props.push_back({1, {0, 1, 0}, {}, 40});
  const std::vector<uint8_t> stored = engine::EncodeSaveList(std::vector<OldCar>{old, old}, OldCarSerializer{});
  std::string why;
  auto cars = engine::DecodeSaveList(stored, game::CarDataSerializer{}, why);
  ASSERT_TRUE(cars) << why;
  ASSERT_EQ(cars->size(), 2u);
  for (const CarData& car : *cars) {
    EXPECT_EQ(car.badges_, 0);
    ASSERT_EQ(car.props_.size(), 1u);
    EXPECT_EQ(car.props_[0].id_, 1);
    EXPECT_FALSE(car.HasBadge(1));
  }
}

}  // namespace
