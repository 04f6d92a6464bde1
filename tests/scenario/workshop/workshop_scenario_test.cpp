// The workshop played through by the real game, headless, against the baked content: a
// new beetle is painted, stickered, given a wheel and one decoration of each kind, and the
// saved record and body picture are read back the way the next run would read them.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/png.h"
#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

const std::string kContent = TOYCAR_BUILD_DIR "/content";

// The runs use a 1280 × 720 screen; the workshop camera shows 15.36 world units of height.
constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kViewH = 15.36f, kViewW = kViewH * kScreenW / kScreenH;

// Screen points of the scripts (fractions from the top-left), mirrored here to find where
// they landed on the body picture.
struct ScreenPoint {
  float x, y;
};
constexpr ScreenPoint kStrokeFrom{0.4524f, 0.3958f}, kStrokeTo{0.5549f, 0.3958f};  // workshop_build.script
constexpr ScreenPoint kStickerAt{0.5220f, 0.4707f};                                   // workshop_build.script
constexpr ScreenPoint kQuitStrokeFrom{0.4561f, 0.4479f}, kQuitStrokeTo{0.4854f, 0.4479f};  // workshop_quit.script

// Colours the scripts choose: swatch 6 of the colour bar and the heart sticker's fill.
constexpr uint8_t kSwatch6[3] = {0x2E, 0x86, 0xDE};
constexpr uint8_t kSwatch0[3] = {0xFF, 0x5A, 0x4E};
constexpr uint8_t kHeart[3] = {0xFF, 0x5A, 0x4E};
constexpr int kPencilRadius = 5;
constexpr int kStickerHalf = 85;  // the sticker pictures are 170 px

std::optional<engine::Image> ReadPng(const std::string& path) {
  std::string bytes = ReadAll(path);
  if (bytes.empty()) return std::nullopt;
  return engine::DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

const uint8_t* Pixel(const engine::Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

bool Inside(const engine::Image& image, int x, int y) { return x >= 0 && y >= 0 && x < image.width && y < image.height; }

// Where the body's paint quad stood in a dump: 100 picture pixels per world unit, centred
// on its object, rows of the saved picture from the top.
struct PaintQuad {
  float x = 0, y = 0, degrees = 0;
  bool found = false;
  bool unscaled = true;  // the quad and all its parents at scale 1

  // The picture pixel under a screen point.
  void ToPicture(ScreenPoint s, const engine::Image& picture, float& px, float& py) const {
    float wx = (s.x - 0.5f) * kViewW, wy = (0.5f - s.y) * kViewH;
    float dx = wx - x, dy = wy - y;
    float a = -degrees * 3.14159265f / 180.f;
    float lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
    px = lx * 100.f + picture.width / 2.f;
    py = picture.height / 2.f - ly * 100.f;
  }
};

PaintQuad FindPaintQuad(const std::string& dumpFile) {
  PaintQuad quad;
  auto dump = nlohmann::json::parse(ReadAll(dumpFile), nullptr, false);
  if (dump.is_discarded()) return quad;
  std::vector<const nlohmann::json*> all;
  for (auto& scene : dump["scenes"])
    for (auto& o : scene["objects"]) all.push_back(&o);
  for (const nlohmann::json* o : all)
    for (auto& c : (*o)["components"])
      if (c["type"] == "AreaPaint" && !quad.found) {
        quad.found = true;
        quad.x = (*o)["position"][0].get<float>();
        quad.y = (*o)["position"][1].get<float>();
        quad.degrees = (*o)["rotation"].get<float>();
        std::string path = (*o)["path"];
        for (const nlohmann::json* p : all) {
          std::string other = (*p)["path"];
          bool ancestor = other == path || (path.size() > other.size() && path.compare(0, other.size(), other) == 0 &&
                                            path[other.size()] == '/');
          if (!ancestor) continue;
          for (auto& s : (*p)["scale"])
            if (std::fabs(s.get<float>() - 1.f) > 1e-4f) quad.unscaled = false;
        }
      }
  return quad;
}

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay;
  float len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.f, 1.f) : 0.f;
  float cx = ax + t * vx - px, cy = ay + t * vy - py;
  return std::sqrt(cx * cx + cy * cy);
}

::testing::AssertionResult HasColour(const engine::Image& image, float fx, float fy, const uint8_t rgb[3], int tolerance) {
  int x = static_cast<int>(fx), y = static_cast<int>(fy);
  if (!Inside(image, x, y)) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the picture";
  const uint8_t* p = Pixel(image, x, y);
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - rgb[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1])
                                           << " " << int(p[2]) << ", not " << int(rgb[0]) << " " << int(rgb[1]) << " "
                                           << int(rgb[2]);
  return ::testing::AssertionSuccess();
}

class WorkshopScenario : public test::GameRun {
 protected:
  WorkshopScenario()
      : GameRun(TOYCAR_BUILD_DIR "/workshop_scenario_out", TOYCAR_TEST_DIR "/scenario/workshop/scripts/") {}

  int Play(const std::string& script) { return GameRun::Play(script, "--seed 7 --scene builder"); }

  std::optional<engine::Image> SavedBody(const nlohmann::json& car) {
    if (!car.contains("_BodyName") || !car["_BodyName"].is_string()) return std::nullopt;
    return ReadPng(dir_ + "/data/" + car["_BodyName"].get<std::string>());
  }

  // The pictures of the data folder.
  std::set<std::string> Pictures() const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/data", ec))
      if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
  }

  static std::optional<engine::Image> BlankBody(int id) {
    return ReadPng(kContent + "/resources/Textures/car/body" + std::to_string(id) + ".png");
  }
};

TEST_F(WorkshopScenario, ABuiltCarIsSavedWithItsPartsAndItsPaintedBody) {
  ASSERT_EQ(Play("workshop_build.script"), 0) << errors_;

  nlohmann::json saves = Saves();
  ASSERT_TRUE(saves.is_array()) << ReadAll(dir_ + "/saves.json");
  ASSERT_EQ(saves.size(), 1u) << saves.dump(2);
  const nlohmann::json& car = saves[0];
  EXPECT_EQ(car["_ID"], 0);
  EXPECT_EQ(car["_LeftWheelID"], 2) << "the wheel of slot 2 was bound on the left";
  EXPECT_EQ(car["_RightWheelID"], 0);
  EXPECT_EQ(car["_TopLightID"], 0) << "the first roof light offered is kind 0";

  // One decoration of each kind, each in its own list, drawn from 35 on: the one attached
  // highest first (the script attaches the rocket highest, then the prop, then the smoke pipe).
  ASSERT_EQ(car["_Rockets"].size(), 1u) << car.dump(2);
  ASSERT_EQ(car["_Smokes"].size(), 1u) << car.dump(2);
  ASSERT_EQ(car["_Props"].size(), 1u) << car.dump(2);
  EXPECT_EQ(car["_Rockets"][0]["_ID"], 0);
  EXPECT_EQ(car["_Smokes"][0]["_ID"], 0);
  EXPECT_EQ(car["_Props"][0]["_ID"], 0);
  EXPECT_EQ(car["_Rockets"][0]["_Ord"], 35);
  EXPECT_EQ(car["_Props"][0]["_Ord"], 36);
  EXPECT_EQ(car["_Smokes"][0]["_Ord"], 37);

  std::optional<engine::Image> blank = BlankBody(0), body = SavedBody(car);
  ASSERT_TRUE(blank.has_value());
  ASSERT_TRUE(body.has_value()) << car.dump(2);
  ASSERT_EQ(body->width, blank->width);
  ASSERT_EQ(body->height, blank->height);

  PaintQuad strokeQuad = FindPaintQuad(dir_ + "/stroke.json"), stickerQuad = FindPaintQuad(dir_ + "/sticker.json");
  ASSERT_TRUE(strokeQuad.found && stickerQuad.found) << "no AreaPaint in the dumps";
  ASSERT_TRUE(strokeQuad.unscaled && stickerQuad.unscaled) << "the paint quad is scaled: the pixel mapping needs it unscaled";
  float ax, ay, bx, by, sx, sy;
  strokeQuad.ToPicture(kStrokeFrom, *body, ax, ay);
  strokeQuad.ToPicture(kStrokeTo, *body, bx, by);
  stickerQuad.ToPicture(kStickerAt, *body, sx, sy);

  // Along the stroke: the body turned the chosen colour; the window hole stayed clear.
  int painted = 0, clearOnPath = 0;
  for (float t = 0; t <= 1.f; t += 0.02f) {
    int x = static_cast<int>(ax + (bx - ax) * t), y = static_cast<int>(ay + (by - ay) * t);
    if (!Inside(*blank, x, y)) continue;
    if (Pixel(*blank, x, y)[3] == 0) {
      ++clearOnPath;
      EXPECT_EQ(Pixel(*body, x, y)[3], 0) << "window pixel (" << x << ", " << y << ") was painted";
    } else if (Pixel(*blank, x, y)[3] == 255) {
      ++painted;
      EXPECT_TRUE(HasColour(*body, x, y, kSwatch6, 1));
    }
  }
  EXPECT_GT(painted, 10) << "the stroke should cross the body";
  EXPECT_GT(clearOnPath, 3) << "the stroke should cross the window hole";

  // The heart sticker printed where it was let go: its red middle on the body.
  EXPECT_TRUE(HasColour(*body, sx, sy, kHeart, 2));
  EXPECT_TRUE(HasColour(*body, sx + 20, sy + 10, kHeart, 2));

  // Nothing else changed: transparent pixels keep every byte, and every changed pixel
  // lies under the stroke or under the sticker.
  int outsideChanged = 0, strayChanged = 0;
  for (int y = 0; y < body->height; ++y)
    for (int x = 0; x < body->width; ++x) {
      const uint8_t *b = Pixel(*blank, x, y), *p = Pixel(*body, x, y);
      if (std::equal(b, b + 4, p)) continue;
      if (b[3] == 0) {
        ++outsideChanged;
        continue;
      }
      bool underStroke = DistanceToSegment(x + 0.5f, y + 0.5f, ax, ay, bx, by) <= kPencilRadius + 6;
      bool underSticker = std::fabs(x + 0.5f - sx) <= kStickerHalf + 3 && std::fabs(y + 0.5f - sy) <= kStickerHalf + 3;
      if (!underStroke && !underSticker) ++strayChanged;
    }
  EXPECT_EQ(outsideChanged, 0) << "pixels outside the body changed";
  EXPECT_EQ(strayChanged, 0) << "pixels away from the stroke and the sticker changed";
}

// The built car opened again from the garage comes back whole, and leaving it again (the
// game closing) saves the same record once more instead of a second car.
TEST_F(WorkshopScenario, AReopenedCarComesBackWholeAndStaysOneCar) {
  ASSERT_EQ(Play("workshop_build.script"), 0) << errors_;
  const nlohmann::json before = Saves();
  ASSERT_EQ(before.size(), 1u) << before.dump(2);
  ASSERT_EQ(GameRun::Play("workshop_reopen.script", "--seed 7 --scene newcar"), 0) << errors_;
  const nlohmann::json after = Saves();
  ASSERT_EQ(after.size(), 1u) << after.dump(2);
  // Saved again, it is listed with a new picture and its old one is gone.
  const std::string oldName = before[0]["_BodyName"], newName = after[0]["_BodyName"];
  EXPECT_NE(newName, oldName);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/data/" + newName)) << newName;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/" + oldName)) << oldName;
  EXPECT_EQ(after[0]["_LeftWheelID"], 2);
  for (const char* list : {"_Rockets", "_Smokes", "_Props"}) {
    ASSERT_EQ(after[0][list].size(), 1u) << list;
    EXPECT_EQ(after[0][list][0]["_Ord"], before[0][list][0]["_Ord"]) << list;
    for (int axis = 0; axis < 2; ++axis)
      EXPECT_NEAR(after[0][list][0]["_Pos"][axis].get<float>(), before[0][list][0]["_Pos"][axis].get<float>(), 0.05f)
          << list;
  }
}

TEST_F(WorkshopScenario, TheHomeButtonTakesTheSavedCarToTheGarage) {
  ASSERT_EQ(Play("workshop_home.script"), 0) << errors_;
  EXPECT_EQ(Saves().size(), 1u);
}

TEST_F(WorkshopScenario, QuittingInTheWorkshopSavesTheCar) {
  ASSERT_EQ(Play("workshop_quit.script"), 0) << errors_;

  nlohmann::json saves = Saves();
  ASSERT_TRUE(saves.is_array()) << ReadAll(dir_ + "/saves.json");
  ASSERT_EQ(saves.size(), 1u) << saves.dump(2);
  const nlohmann::json& car = saves[0];
  EXPECT_EQ(car["_ID"], 0);
  EXPECT_TRUE(car["_Rockets"].empty() && car["_Smokes"].empty() && car["_Props"].empty());
  EXPECT_EQ(car["_TopLightID"], -1);

  std::optional<engine::Image> blank = BlankBody(0), body = SavedBody(car);
  ASSERT_TRUE(blank.has_value());
  ASSERT_TRUE(body.has_value()) << car.dump(2);
  ASSERT_EQ(body->width, blank->width);
  PaintQuad quad = FindPaintQuad(dir_ + "/quit.json");
  ASSERT_TRUE(quad.found && quad.unscaled);
  float ax, ay, bx, by;
  quad.ToPicture(kQuitStrokeFrom, *body, ax, ay);
  quad.ToPicture(kQuitStrokeTo, *body, bx, by);
  // The first swatch is the colour of a first run.
  EXPECT_TRUE(HasColour(*body, (ax + bx) / 2, (ay + by) / 2, kSwatch0, 1));
}

// A car of a body, wheels and a roof light that this game does not know (what a later game
// writes): the workshop shows it with the first of each, as the garage does, and the saves
// of both runs keep the car's own numbers.
TEST_F(WorkshopScenario, ACarOfPartsThisGameDoesNotKnowOpensWithKnownOnesAndKeepsItsNumbers) {
  ASSERT_EQ(GameRun::Play("workshop_unknown_parts.script", "--seed 7 --scene builder --set _Car._ID=99 "
                          "--set _Car._LeftWheelID=42 --set _Car._RightWheelID=43 --set _Car._TopLightID=17"),
            0)
      << errors_;
  for (const char* run : {"first run", "reopened"}) {
    SCOPED_TRACE(run);
    if (run != std::string("first run")) {
      ASSERT_EQ(GameRun::Play("workshop_unknown_reopen.script", "--seed 7 --scene newcar"), 0) << errors_;
    }
    const nlohmann::json saves = Saves();
    ASSERT_TRUE(saves.is_array() && saves.size() == 1u) << saves.dump(2);
    EXPECT_EQ(saves[0]["_ID"], 99);
    EXPECT_EQ(saves[0]["_LeftWheelID"], 42);
    EXPECT_EQ(saves[0]["_RightWheelID"], 43);
    EXPECT_EQ(saves[0]["_TopLightID"], 17);
    EXPECT_TRUE(SavedBody(saves[0]).has_value());
  }
}

// The system may end a game at any moment after sending it to the background, also while
// the workshop saves the car for it: killed during those saves, the store holds the car of
// the last save or of the one under way, with its picture whole, and nothing that cannot be read.
TEST_F(WorkshopScenario, KilledWhileThePauseSavesRunTheStoreHoldsWholeCars) {
  const std::string script = dir_ + "/pause_saves.script";
  {
    std::ofstream out(script);
    out << "wait-until @CarModel 10\nwait 0.5\ndrag 0.4561 0.4479 0.4854 0.4479 0.3\n";
    for (int i = 0; i < 2000; ++i) out << "background\nforeground\n";
    out << "quit\n";
  }
  const std::string command = "cd '" + dir_ + "' && exec '" TOYCAR_EXE "' --headless --content '" + kContent +
                              "' --data-dir data --size 1280x720 --seed 7 --scene builder --script '" + script +
                              "' > kill.out 2> kill.err";
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> delayMs(0, 400);
  size_t cars = 0;
  for (int kill = 1; kill <= 4; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const std::set<std::string> pictures = Pictures();
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The kill falls among the pause saves: after this run's first picture is on the disk.
    bool saving = false, ended = false;
    int status = 0;
    for (int waited = 0; waited < 120000 && !saving && !ended; waited += 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (const std::string& name : Pictures())
        if (!pictures.contains(name)) saving = true;
      ended = waitpid(game, &status, WNOHANG) == game;
    }
    if (!ended) {
      if (saving) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      ::kill(game, SIGKILL);
      ASSERT_EQ(waitpid(game, &status, 0), game);
    }
    ASSERT_TRUE(saving) << "the game never saved: " << ReadAll(dir_ + "/kill.err");
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself: " << ReadAll(dir_ + "/kill.err");

    const nlohmann::json saves = Saves();
    ASSERT_TRUE(saves.is_array()) << ReadAll(dir_ + "/saves.json");
    // Each run saves one new car, again and again.
    EXPECT_TRUE(saves.size() == cars || saves.size() == cars + 1) << saves.size() << " cars after " << cars;
    cars = saves.size();
    for (const nlohmann::json& car : saves) EXPECT_TRUE(SavedBody(car).has_value()) << car.dump();
  }
}

}  // namespace
