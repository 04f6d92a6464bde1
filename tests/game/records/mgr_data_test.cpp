// The car store: saving, the 27-car limit, deleting, and a restart that brings it all back.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/storage/atomic_file.h"
#include "engine/storage/save_container.h"
#include "game/app.h"
#include "game/core/managers.h"
#include "game/records/mgr_data.h"
#include "tests/game/game_fixture.h"

using game::App;
using game::Mgr;
using game::CarData;
using game::CarRef;
using game::MgrData;

namespace {

class CarStore : public test::GameFixture {
 protected:
  CarStore() { Start(); }
  void Start() {
    App::MgrConfig();
    Frames(1);
    store = Mgr::Data();
    store->clock = [this] { return now; };
  }
  static engine::Image Body(uint8_t shade) {
    engine::Image image{4, 2, std::vector<uint8_t>(4 * 2 * 4, shade)};
    return image;
  }
  CarRef NewCar(int id) {
    store->car_ = std::make_shared<CarData>(id);
    return store->car_;
  }
  uint8_t PictureShade(const CarData& car) {
    auto picture = store->LoadBody(car);
    return picture ? picture->rgba[0] : 0;
  }

  MgrData* store = nullptr;
  std::time_t now = 1767225600;  // a fixed moment, so names are predictable
};

TEST_F(CarStore, AFirstSaveNamesThePictureAfterTheTime) {
  NewCar(1);
  store->SaveCar(Body(10));
  ASSERT_EQ(store->carDatas_.size(), 1u);
  const std::string& name = store->car_->bodyName_;
  ASSERT_EQ(name.size(), 4u + 14u + 4u);
  EXPECT_EQ(name.substr(0, 4), "Body");
  EXPECT_EQ(name.substr(18), ".png");
  for (size_t i = 4; i < 18; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i]))) << name;
  EXPECT_EQ(store->car_->bodyName_, game::BodyPictureName(now));
  EXPECT_EQ(PictureShade(*store->car_), 10);
}

// Every save writes a new picture and lists it in place of the old one, which then goes:
// a save cut short can never leave the old record beside a half-new picture.
TEST_F(CarStore, SavingAnOpenedCarMovesItFirstUnderANewPictureAndDropsTheOld) {
  CarRef a = NewCar(0);
  store->SaveCar(Body(1));
  now += 60;
  NewCar(1);
  store->SaveCar(Body(2));
  std::string nameOfA = a->bodyName_;

  store->car_ = a;  // the garage opens the older car
  now += 60;
  EXPECT_TRUE(store->SaveCar(Body(3)));
  ASSERT_EQ(store->carDatas_.size(), 2u);
  EXPECT_EQ(store->carDatas_[0], a);
  EXPECT_EQ(a->bodyName_, game::BodyPictureName(now));
  EXPECT_EQ(PictureShade(*a), 3);
  EXPECT_FALSE(std::filesystem::exists(dataDir / nameOfA));

  // Saved again within the same second, it still gets a name of its own.
  const std::string second = a->bodyName_;
  EXPECT_TRUE(store->SaveCar(Body(4)));
  EXPECT_NE(a->bodyName_, second);
  EXPECT_FALSE(std::filesystem::exists(dataDir / second));
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 2u);
  EXPECT_EQ(PictureShade(*store->carDatas_[0]), 4);
}

TEST_F(CarStore, TheTwentyEighthSaveDropsTheOldestAndItsPicture) {
  std::vector<CarRef> cars;
  for (int i = 0; i < 27; ++i) {
    cars.push_back(NewCar(i % 4));
    store->SaveCar(Body(static_cast<uint8_t>(i + 1)));
    now += 1;
  }
  ASSERT_EQ(store->carDatas_.size(), 27u);
  std::string oldest = cars[0]->bodyName_;
  NewCar(2);
  store->SaveCar(Body(99));
  EXPECT_EQ(store->carDatas_.size(), 27u);
  EXPECT_EQ(store->carDatas_.front(), store->car_);
  EXPECT_EQ(store->carDatas_.back(), cars[1]);
  EXPECT_FALSE(std::filesystem::exists(dataDir / oldest));
  EXPECT_TRUE(Logged("info: The garage holds 27 cars: dropped the oldest 1 car with its picture"));
}

TEST_F(CarStore, AStoredListLongerThanTheLimitComesBackToTwentySevenOnTheNextSave) {
  // Forty cars stored (a save cut short between its two writes, or a foreign file), held by
  // nothing but the store after a restart.
  std::vector<CarData> stored;
  for (int i = 0; i < 40; ++i) {
    CarData car(i % 4);
    car.bodyName_ = game::BodyPictureName(now - 100 + i);
    ASSERT_TRUE(game::SaveStore().SavePicture(car.bodyName_, Body(static_cast<uint8_t>(i + 1))));
    stored.push_back(car);
  }
  ASSERT_TRUE(game::SaveStore().SaveList(MgrData::kCarListKey, stored, game::CarDataSerializer{}));
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 40u);
  NewCar(1);
  store->SaveCar(Body(99));
  ASSERT_EQ(store->carDatas_.size(), 27u);
  EXPECT_EQ(store->carDatas_.front(), store->car_);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(std::filesystem::exists(dataDir / stored[i].bodyName_), i < 26) << "car " << i;
  EXPECT_TRUE(Logged("dropped the oldest 14 cars with their pictures"));
  Restart();
  Start();
  EXPECT_EQ(store->carDatas_.size(), 27u);
}

// The workshop's pause or quit save can come before the store's first frame: the list is
// read then, once, and the first frame keeps the records the save put in place.
TEST_F(CarStore, ASaveBeforeTheStoresFirstFrameThenTheFirstFrameKeepsOneCopy) {
  for (int i = 0; i < 3; ++i) {
    NewCar(i);
    store->SaveCar(Body(static_cast<uint8_t>(i + 1)));
    now += 1;
  }
  Restart();
  App::MgrConfig();  // the root is made, but no frame has run: the list is not read yet
  store = Mgr::Data();
  store->clock = [this] { return now; };
  ASSERT_FALSE(store->loaded());
  CarRef current = NewCar(3);
  ASSERT_TRUE(store->SaveCar(Body(4)));
  Frames(1);
  ASSERT_EQ(store->carDatas_.size(), 4u);
  EXPECT_EQ(store->carDatas_[0], current) << "the first frame did not read the list again";

  now += 1;
  ASSERT_TRUE(store->SaveCar(Body(5)));  // the same car, saved again
  EXPECT_EQ(store->carDatas_.size(), 4u);
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 4u);
  EXPECT_EQ(PictureShade(*store->carDatas_[0]), 5);
  std::set<std::string> names;
  for (const CarRef& car : store->carDatas_) EXPECT_TRUE(names.insert(car->bodyName_).second) << car->bodyName_;
}

// A list that names one picture twice (left by an earlier fault) is one car: deleting it
// leaves no record whose picture is gone.
TEST_F(CarStore, TwoRecordsOfOnePictureComeBackAsOneCar) {
  CarData car(1);
  car.bodyName_ = game::BodyPictureName(now);
  ASSERT_TRUE(game::SaveStore().SavePicture(car.bodyName_, Body(9)));
  ASSERT_TRUE(game::SaveStore().SaveList(MgrData::kCarListKey, std::vector<CarData>{car, car}, game::CarDataSerializer{}));
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 1u);
  EXPECT_TRUE(store->DeleteCar(store->carDatas_[0]));
  Restart();
  Start();
  EXPECT_TRUE(store->carDatas_.empty());
}

// Pictures that no car lists (a save killed between its picture and its list, or before it
// removed the old picture) go at the next start, if older than the newest listed picture:
// one written since may belong to a save on its way.
TEST_F(CarStore, PicturesNoCarListsAreRemovedAtStartUp) {
  CarRef a = NewCar(0);
  store->SaveCar(Body(1));
  now += 60;
  CarRef b = NewCar(1);
  store->SaveCar(Body(2));
  const auto newest = std::filesystem::last_write_time(dataDir / b->bodyName_);
  struct Stray {
    std::string name;
    int age;  // seconds before the newest listed picture; negative: after it
    bool removed;
  };
  const Stray strays[] = {{"Body20250101000000.png", 3600, true},
                          {"Body20250101000001.png", 1, true},
                          {"Body20990101000000.png", -5, false},  // a save still on its way
                          {"Sticker.png", 3600, false},           // not a car picture
                          {"Body2025.png", 3600, false}};
  for (const Stray& s : strays) {
    ASSERT_TRUE(game::SaveStore().SavePicture(s.name, Body(7)));
    std::filesystem::last_write_time(dataDir / s.name, newest - std::chrono::seconds(s.age));
  }
  Restart();
  log.clear();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 2u);
  for (const Stray& s : strays) EXPECT_EQ(std::filesystem::exists(dataDir / s.name), !s.removed) << s.name;
  EXPECT_TRUE(std::filesystem::exists(dataDir / a->bodyName_));
  EXPECT_TRUE(std::filesystem::exists(dataDir / b->bodyName_));
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("no saved car lists") != std::string::npos; }),
            1);
}

TEST_F(CarStore, DecorationNumbersNoPlacementCanUseComeBackAtTheCentreUpright) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  CarData car(0);
  car.rockets_.push_back({1, {nan, 0, 0}, {0, 0, 0, 0}, 35});
  car.smokes_.push_back({0, {0.5f, inf, 0}, {nan, 0, 0, 1}, 36});
  car.props_.push_back({2, {0.25f, 0.5f, 0}, engine::Quat::Euler(0, 0, 30), 37});
  ASSERT_TRUE(game::SaveStore().SaveList(MgrData::kCarListKey, std::vector<CarData>{car}, game::CarDataSerializer{}));
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 1u);
  const CarData& back = *store->carDatas_[0];
  ASSERT_EQ(back.rockets_.size(), 1u);
  EXPECT_EQ(back.rockets_[0].pos_, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(back.rockets_[0].rot_, engine::Quat{});
  EXPECT_EQ(back.rockets_[0].ord_, 35);
  EXPECT_EQ(back.smokes_[0].pos_, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(back.smokes_[0].rot_, engine::Quat{});
  EXPECT_EQ(back.props_[0].pos_, (engine::Vec3{0.25f, 0.5f, 0}));
  EXPECT_EQ(back.props_[0].rot_, engine::Quat::Euler(0, 0, 30));
}

TEST_F(CarStore, DeletingRemovesCarAndPictureEvenWhenNotListed) {
  CarRef a = NewCar(0);
  store->SaveCar(Body(1));
  now += 5;
  CarRef b = NewCar(1);
  store->SaveCar(Body(2));
  store->DeleteCar(a);
  EXPECT_EQ(store->carDatas_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dataDir / a->bodyName_));

  auto stray = std::make_shared<CarData>(3);
  stray->bodyName_ = "Body20000101000000.png";
  ASSERT_TRUE(game::SaveStore().SavePicture(stray->bodyName_, Body(7)));
  EXPECT_TRUE(store->DeleteCar(stray));
  EXPECT_FALSE(std::filesystem::exists(dataDir / stray->bodyName_));
  EXPECT_EQ(store->carDatas_.size(), 1u) << "only the picture of an unlisted car goes";

  // A copy of a listed car (same picture) is that car: deleting it never leaves the list
  // naming a picture that is gone.
  auto copy = std::make_shared<CarData>(*b);
  EXPECT_TRUE(store->DeleteCar(copy));
  EXPECT_TRUE(store->carDatas_.empty());
  EXPECT_FALSE(std::filesystem::exists(dataDir / b->bodyName_));
}

// A finished adventure marks the car at once; a saved car keeps the badge through a restart
// without a new picture, and a car not saved yet takes it into the store with its first save.
TEST_F(CarStore, ABadgeStaysWithTheCarInTheStore) {
  CarRef saved = NewCar(1);
  store->SaveCar(Body(1));
  const std::string picture = saved->bodyName_;
  EXPECT_TRUE(store->AddBadge(1));
  EXPECT_TRUE(store->AddBadge(3));
  EXPECT_FALSE(store->AddBadge(0)) << "not an adventure";
  now += 1;
  CarRef fresh = NewCar(2);
  EXPECT_TRUE(store->AddBadge(2));
  EXPECT_EQ(store->carDatas_.size(), 1u) << "a badge alone saves no new car";
  store->SaveCar(Body(2));

  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 2u);
  EXPECT_EQ(store->carDatas_[0]->badges_, 1 << 2);
  const CarData& first = *store->carDatas_[1];
  EXPECT_EQ(first.badges_, (1 << 1) | (1 << 3));
  EXPECT_EQ(first.bodyName_, picture) << "the badge did not save the picture anew";
  EXPECT_EQ(PictureShade(first), 1);
}

TEST_F(CarStore, ARestartBringsBackEveryFieldInOrder) {
  CarRef a = NewCar(3);
  a->leftWheelID_ = 2;
  a->rightWheelID_ = 1;
  a->rockets_.push_back({1, {0.5f, -0.25f, 0}, engine::Quat::Euler(0, 0, 30), 35});
  a->smokes_.push_back({0, {-1, 0.75f, 0.1f}, {}, 36});
  a->props_.push_back({2, {0, 1, 0}, engine::Quat::Euler(0, 0, -90), 37});
  store->SaveCar(Body(1));
  now += 1;
  CarRef b = NewCar(2);
  b->topLightID_ = 4;
  store->SaveCar(Body(2));

  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 2u);
  const CarData& first = *store->carDatas_[0];
  const CarData& second = *store->carDatas_[1];
  EXPECT_EQ(first.id_, 2);
  EXPECT_EQ(first.topLightID_, 4);
  EXPECT_EQ(second.id_, 3);
  EXPECT_EQ(second.topLightID_, -1);
  EXPECT_EQ(second.leftWheelID_, 2);
  EXPECT_EQ(second.rightWheelID_, 1);
  EXPECT_EQ(second.bodyName_, a->bodyName_);
  ASSERT_EQ(second.rockets_.size(), 1u);
  EXPECT_EQ(second.rockets_[0].pos_, (engine::Vec3{0.5f, -0.25f, 0}));
  EXPECT_EQ(second.rockets_[0].rot_, engine::Quat::Euler(0, 0, 30));
  EXPECT_EQ(second.rockets_[0].ord_, 35);
  EXPECT_EQ(second.smokes_[0].ord_, 36);
  EXPECT_EQ(second.props_[0].id_, 2);
  EXPECT_EQ(PictureShade(second), 1);
}

TEST_F(CarStore, ANameTakenByAnotherCarIsNeverOverwritten) {
  CarRef a = NewCar(0);
  store->SaveCar(Body(1));
  now -= 3600;  // the clock was set back an hour, then forward again to the same second
  now += 3600;
  CarRef b = NewCar(1);
  store->SaveCar(Body(2));
  EXPECT_NE(a->bodyName_, b->bodyName_);
  EXPECT_EQ(b->bodyName_, game::BodyPictureName(now + 1));
  EXPECT_EQ(PictureShade(*a), 1);
  EXPECT_EQ(PictureShade(*b), 2);
}

TEST_F(CarStore, ADamagedListStartsEmptyIsKeptAsideAndWarns) {
  NewCar(0);
  store->SaveCar(Body(1));
  auto value = game::SaveStore().LoadValue(MgrData::kCarListKey);
  ASSERT_TRUE(value);
  value->back() ^= 0xFF;
  game::SaveStore().SaveValue(MgrData::kCarListKey, *value);

  Restart();
  Start();
  EXPECT_TRUE(store->loaded());
  EXPECT_TRUE(store->carDatas_.empty());
  EXPECT_TRUE(Logged("warning:"));
  EXPECT_FALSE(game::SaveStore().HasKey(MgrData::kCarListKey));
  // The next save starts a fresh list without losing the damaged one.
  NewCar(1);
  store->SaveCar(Body(2));
  EXPECT_EQ(store->carDatas_.size(), 1u);
}

// A list this game cannot read is kept aside, and so are the pictures of its cars: a new
// save and the start-up sweeps after it remove none of them (only a picture that no list
// can name), so that a game that reads the list again finds every car with its picture.
TEST_F(CarStore, TheCarsOfAListKeptAsideKeepTheirPicturesThroughSavesAndRestarts) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path& dataDir, std::vector<uint8_t> list);
  };
  const Case cases[] = {
      {"garbage", [](const std::filesystem::path&, std::vector<uint8_t> list) {
         for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<uint8_t>(i * 37 + 11);
         ASSERT_TRUE(game::SaveStore().SaveValue(MgrData::kCarListKey, list));
       }},
      {"newer format", [](const std::filesystem::path&, std::vector<uint8_t> list) {
         list[4] = 2;  // the format version, as a later game writes it
         ASSERT_TRUE(game::SaveStore().SaveValue(MgrData::kCarListKey, list));
       }},
      {"damaged database", [](const std::filesystem::path& dir, std::vector<uint8_t>) {
         game::SetDataDirectory(dir);  // closes it
         std::fstream file(dir / "saves.db", std::ios::in | std::ios::out | std::ios::binary);
         file.write(std::string(100, '\x5a').data(), 100);  // SQLite's header
         ASSERT_TRUE(file.good());
       }},
  };
  const std::filesystem::path base = dataDir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dataDir = base / c.name;
    Restart();
    Start();
    std::vector<std::string> kept;
    for (int i = 0; i < 3; ++i) {
      now += 60;
      NewCar(i);
      ASSERT_TRUE(store->SaveCar(Body(static_cast<uint8_t>(10 + i))));
      kept.push_back(store->car_->bodyName_);
    }
    const std::optional<std::vector<uint8_t>> list = game::SaveStore().LoadValue(MgrData::kCarListKey);
    ASSERT_TRUE(list);
    c.damage(dataDir, *list);
    Restart();
    Start();
    ASSERT_TRUE(store->carDatas_.empty());
    ASSERT_TRUE(store->listReadable());
    // Left over by a save cut short after the list was set aside: no list can name it.
    const std::string stray = game::BodyPictureName(now + 30);
    ASSERT_TRUE(game::SaveStore().SavePicture(stray, Body(7)));
    std::filesystem::last_write_time(dataDir / stray, std::filesystem::last_write_time(dataDir / kept[0]));
    now += 60;
    NewCar(3);
    ASSERT_TRUE(store->SaveCar(Body(20)));
    for (int run = 0; run < 2; ++run) {
      Restart();
      Start();
      ASSERT_EQ(store->carDatas_.size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir / stray));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dataDir / name)) << name;

    // A game that can read the kept list.
    ASSERT_TRUE(game::SaveStore().SaveValue(MgrData::kCarListKey, *list));
    Restart();
    Start();
    ASSERT_EQ(store->carDatas_.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureShade(*store->carDatas_[2 - i]), 10 + i) << kept[i];
  }
}

// A reopened car whose save failed keeps the child's changes in memory for this run, but a
// later save of another car writes that car as it is stored: never its new wheels beside its
// old picture.
TEST_F(CarStore, AFailedSaveLeavesTheStoredCarAsItWasThroughLaterSaves) {
  CarRef a = NewCar(0);
  store->SaveCar(Body(1));
  now += 60;
  const CarData stored = *a;
  store->car_ = a;  // reopened
  a->leftWheelID_ = 3;
  a->props_.push_back({0, {0.5f, 0, 0}, {}, 35});
  engine::SetAtomicFaultHook([](engine::AtomicStep step) { return step == engine::AtomicStep::Write; });
  EXPECT_FALSE(store->SaveCar(Body(2)));
  engine::SetAtomicFaultHook(nullptr);
  EXPECT_TRUE(Logged("warning: The car was not saved"));
  EXPECT_EQ(a->bodyName_, stored.bodyName_);
  EXPECT_EQ(a->leftWheelID_, 3) << "the car in hand keeps what the child made";

  now += 60;
  NewCar(1);
  ASSERT_TRUE(store->SaveCar(Body(4)));
  Restart();
  Start();
  ASSERT_EQ(store->carDatas_.size(), 2u);
  const CarData& back = *store->carDatas_[1];
  EXPECT_EQ(back.bodyName_, stored.bodyName_);
  EXPECT_EQ(back.leftWheelID_, stored.leftWheelID_);
  EXPECT_TRUE(back.props_.empty());
  EXPECT_EQ(PictureShade(back), 1);
}

}  // namespace
