// Pictures of the next scene decoded ahead, on worker threads, and taken by the loader.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/image/png.h"
#include "engine/render/assets.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/register.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void WritePicture(const fs::path& file, engine::Color32 colour) {
  engine::Image image{4, 2, {}};
  for (int i = 0; i < 8; ++i) image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
  auto png = engine::EncodePng(image);
  ASSERT_TRUE(png);
  Write(file, std::string(png->begin(), png->end()));
}

// "next" shows the sky and a sign whose template shows a board; "Broken" is no picture.
class PicturePrefetchTest : public ::testing::Test {
 protected:
  PicturePrefetchTest() {
    fs::remove_all(root);
    Write(root / "scenes/next.json",
          R"({"scene":"next","objects":[{"name":"Sky","components":[{"type":"SpriteRenderer","sprite":"Textures/Sky"}]},)"
          R"({"name":"Sign","template":"Prefabs/Sign"},)"
          R"({"name":"Crack","components":[{"type":"SpriteRenderer","sprite":"Textures/Broken#Part","_Sound":"no_such"}]}]})");
    Write(root / "resources/Prefabs/Sign.json",
          R"({"name":"Sign","components":[{"type":"SpriteRenderer","sprite":"Textures/Board"}]})");
    WritePicture(root / "resources/Textures/Sky.png", {0, 0, 255, 255});
    WritePicture(root / "resources/Textures/Board.png", {200, 100, 0, 255});
    Write(root / "resources/Textures/Broken.png", "not a picture at all");
    engine::Resources::SetRoot(root.string());
    engine::RegisterRenderComponents();
    engine::Content::RegisterTemplateKind();
    engine::Log::SetEcho(false);
  }
  ~PicturePrefetchTest() override {
    engine::Log::SetEcho(true);
    engine::Resources::Reset();
    fs::remove_all(root);
  }
  // Frames until every picture is read and decoded; the worker gets real time for it.
  void UntilIdle(engine::PicturePrefetch& prefetch) {
    for (int i = 0; i < 2000 && !prefetch.idle(); ++i) {
      engine.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(prefetch.idle());
  }
  std::shared_ptr<engine::Texture> Texture(const std::string& name, std::string& error) {
    return std::dynamic_pointer_cast<engine::Texture>(engine::Resources::Load(typeid(engine::Texture), name, error));
  }

  // One folder per test: the test runner runs them side by side.
  fs::path root = fs::temp_directory_path() /
                  ("toycar-picture-prefetch-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  engine::Engine engine;
};

TEST_F(PicturePrefetchTest, PicturesOfTheSceneAndItsTemplatesArriveDecodedAndAreTakenOnce) {
  auto& prefetch = engine::PicturePrefetch::Get();
  prefetch.PrefetchScene("next");
  UntilIdle(prefetch);
  EXPECT_EQ(prefetch.heldCount(), 0);
  // The sign's template is loaded, its board taken as it loaded, and held through the clean-up.
  EXPECT_EQ(prefetch.heldTemplateCount(), 1);
  EXPECT_EQ(prefetch.decodedCount(), 2) << "the sky, and the broken file's attempt";
  engine::Resources::UnloadUnusedAssets();
  auto sign = std::dynamic_pointer_cast<engine::Prefab>(engine::Resources::Cached(typeid(engine::Prefab), "Prefabs/Sign"));
  ASSERT_TRUE(sign);

  std::string error;
  auto sky = Texture("Textures/Sky", error);
  ASSERT_TRUE(sky) << error;
  EXPECT_EQ(sky->width(), 4);
  EXPECT_EQ(sky->GetPixel32(3, 1), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(sky->name, "Textures/Sky");
  EXPECT_EQ(prefetch.decodedCount(), 1) << "taken, not decoded a second time";
  EXPECT_EQ(prefetch.Take("Textures/Sky"), nullptr);
  auto board = Texture("Textures/Board", error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(board->GetPixel32(0, 0), (engine::Color32{200, 100, 0, 255}));

  // A file that is no picture is reported by the loader as it always was.
  EXPECT_FALSE(Texture("Textures/Broken", error));
  EXPECT_NE(error.find("not a usable PNG"), std::string::npos) << error;
}

// The logo prepares the title early and loads it later: the second ask goes on with what the
// first prepared; an ask for another scene starts over.
TEST_F(PicturePrefetchTest, AskedAgainForTheSceneItPreparesItGoesOnAndForAnotherItStartsOver) {
  Write(root / "scenes/other.json", R"({"scene":"other","objects":[]})");
  auto& prefetch = engine::PicturePrefetch::Get();
  prefetch.PrefetchScene("next");
  UntilIdle(prefetch);
  ASSERT_EQ(prefetch.heldTemplateCount(), 1);
  prefetch.PrefetchScene("next");
  EXPECT_TRUE(prefetch.idle()) << "nothing to read or decode again";
  EXPECT_EQ(prefetch.heldTemplateCount(), 1);
  EXPECT_EQ(prefetch.decodedCount(), 2);
  prefetch.PrefetchScene("other");
  EXPECT_EQ(prefetch.heldTemplateCount(), 0);
  EXPECT_EQ(prefetch.decodedCount(), 0);
}

// A scene that loads at once asks for its pictures while the workers are still at them:
// each comes whole and right whether it was done, being decoded, not yet begun or not yet
// read, and none is decoded a second time.
TEST_F(PicturePrefetchTest, PicturesAskedForAtOnceComeRightWhereverTheirDecodingWas) {
  constexpr int kPictures = 12;  // more than there are workers
  std::string objects;
  for (int i = 0; i < kPictures; ++i) {
    WritePicture(root / ("resources/Textures/Many" + std::to_string(i) + ".png"),
                 {static_cast<uint8_t>(10 * i), 0, 255, 255});
    objects += std::string(i ? "," : "") + R"({"name":"P)" + std::to_string(i) +
               R"(","components":[{"type":"SpriteRenderer","sprite":"Textures/Many)" + std::to_string(i) + R"("}]})";
  }
  Write(root / "scenes/many.json", R"({"scene":"many","objects":[)" + objects + "]}");
  auto& prefetch = engine::PicturePrefetch::Get();
  prefetch.PrefetchScene("many");
  engine.Frame(1.0f / 60);  // reads what its budget allows and hands it over; the load comes straight after
  std::vector<std::shared_ptr<engine::Texture>> loaded;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "Textures/Many" + std::to_string(i);
    std::string error;
    auto texture = Texture(name, error);
    ASSERT_TRUE(texture) << name << ": " << error;
    EXPECT_EQ(texture->name, name);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixel32(1, 1), (engine::Color32{static_cast<uint8_t>(10 * i), 0, 255, 255})) << name;
    loaded.push_back(std::move(texture));
  }
  for (int i = 0; i < kPictures; ++i)
    EXPECT_EQ(prefetch.Take("Textures/Many" + std::to_string(i)), nullptr) << i << " is handed out once";
  EXPECT_EQ(prefetch.decodedCount(), 0) << "nothing decoded that the scene did not take";
}

TEST_F(PicturePrefetchTest, APictureInMemoryIsKeptThroughTheCleanUpInsteadOfDecodedAgain) {
  std::string error;
  auto sky = Texture("Textures/Sky", error);
  ASSERT_TRUE(sky) << error;
  const engine::Texture* before = sky.get();
  auto& prefetch = engine::PicturePrefetch::Get();
  prefetch.PrefetchScene("next");
  UntilIdle(prefetch);
  EXPECT_EQ(prefetch.heldCount(), 1);
  EXPECT_EQ(prefetch.decodedCount(), 1) << "the broken file; the sky was in memory, the sign's template took its board";

  sky.reset();  // the old scene goes; the clean-up frees what nothing holds
  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(Texture("Textures/Sky", error).get(), before);
}

TEST_F(PicturePrefetchTest, WhatTheSceneDidNotTakeIsDroppedOnceItHasBeenUpASecond) {
  auto& prefetch = engine::PicturePrefetch::Get();
  std::string error;
  auto sky = Texture("Textures/Sky", error);
  prefetch.PrefetchScene("next");
  UntilIdle(prefetch);
  engine.ReplaceScenes(engine.CreateScene("next", false));
  for (int i = 0; i < 59; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(prefetch.heldCount() + prefetch.heldTemplateCount(), 2) << "kept while the scene makes its first objects";
  for (int i = 0; i < 2; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(prefetch.decodedCount(), 0);
  EXPECT_EQ(prefetch.heldCount() + prefetch.heldTemplateCount(), 0);

  // A new prefetch forgets the last one's pictures too.
  prefetch.PrefetchScene("next");
  UntilIdle(prefetch);
  prefetch.PrefetchScene("elsewhere");
  EXPECT_EQ(prefetch.decodedCount() + prefetch.heldCount() + prefetch.heldTemplateCount(), 0);
}

}  // namespace
