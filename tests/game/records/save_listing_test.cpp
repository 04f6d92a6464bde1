// The saved list as `toycar --print-saves` shows it: every field, in stored order.
#include <gmock/gmock.h>

#include "game/app.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/records/mgr_data.h"
#include "game/records/save_listing.h"
#include "tests/game/game_fixture.h"

namespace {

using SaveListing = test::GameFixture;

TEST_F(SaveListing, EveryFieldOfEveryCarInStoredOrder) {
  std::string error;
  // Nothing has been saved yet, so the listing must be an empty array, not a failed read.
  auto empty = game::SavedCarsJson(game::SaveStore(), error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->dump(), "[]");

  game::App::MgrConfig();
  Frames(1);
  game::MgrData* store = game::Mgr::Data();
  std::time_t now = 1767225600;
  // Captures now by reference, so adding 60 below moves the store's clock without installing it
  // again.
  store->clock = [&] { return now; };
  engine::Image body{2, 2, std::vector<uint8_t>(16, 200)};
  store->car_ = std::make_shared<game::CarData>(3);
  store->car_->leftWheelID_ = 1;
  store->car_->rightWheelID_ = 2;
  store->car_->smokes_.push_back({4, {0.5f, -1, 0}, {0, 0, 0.5f, 0.75f}, 12});
  store->SaveCar(body);
  now += 60;
  store->car_ = std::make_shared<game::CarData>(0);
  store->SaveCar(body);

  // Read back through the save store, not from carDatas_, so the check covers what was written.
  auto list = game::SavedCarsJson(game::SaveStore(), error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->size(), 2u);
  std::vector<std::string> keys;
  // ElementsAre compares order too, so a renamed, missing, added or moved field fails here.
  for (auto& [key, value] : (*list)[1].items()) keys.push_back(key);
  EXPECT_THAT(keys, ::testing::ElementsAre("_ID", "_BodyName", "_LeftWheelID", "_RightWheelID", "_TopLightID",
                                           "_Rockets", "_Smokes", "_Props", "_Badges"));
  // Car 3 was saved first and car 0 second, so index 0 holds ID 0.
  EXPECT_EQ((*list)[0]["_ID"], 0) << "newest first";
  EXPECT_EQ((*list)[1]["_ID"], 3);
  EXPECT_EQ((*list)[1]["_BodyName"], store->carDatas_[1]->bodyName_);
  EXPECT_EQ((*list)[1]["_TopLightID"], -1);
  // The text must match exactly; 0.5 and 0.75 are exact in binary, while 0.1f could gain digits
  // when widened to double.
  EXPECT_EQ((*list)[1]["_Smokes"].dump(), R"([{"_ID":4,"_Pos":[0.5,-1.0,0.0],"_Rot":[0.0,0.0,0.5,0.75],"_Ord":12}])");
  EXPECT_EQ((*list)[1]["_Rockets"].dump(), "[]");
}

TEST_F(SaveListing, ADamagedListIsReportedAndLeftInPlace) {
  const std::vector<uint8_t> junk = {1, 2, 3};
  // Written straight under the list's key, bypassing SaveCar, which would store a well-formed
  // list.
  ASSERT_TRUE(game::SaveStore().SaveValue("CarDatas", junk));
  std::string error;
  EXPECT_FALSE(game::SavedCarsJson(game::SaveStore(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(game::SaveStore().HasKey("CarDatas")) << "printing never moves data";
}

}  // namespace
