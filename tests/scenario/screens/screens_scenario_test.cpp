// Every screen of the game at every screen shape, from a 4:3 tablet to a 21:9 phone. Each
// screen is played headless with everything that no sprite covers drawn in magenta: a
// screenshot with a magenta pixel shows a bare edge that a child would see. The dump of
// the same moment tells where every touch target is: no two may overlap, each is big enough
// for a small child's finger, and the buttons that belong to an edge keep a margin of at
// least 4 % of the screen's height from it.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/image/png.h"
#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

struct Shape {
  const char* name;
  int width, height;
};

const Shape kShapes[] = {
    {"4:3", 1024, 768}, {"16:10", 1280, 800}, {"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"21:9", 1680, 720}};

// A screen of the game: the scene it starts in and what the script does before it looks.
struct Screen {
  const char* label;
  const char* scene;
  const char* play;  // script lines before the screenshot and the dump
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.label; }

// Adventures are looked at on their start and again after a finger has driven the car on.
const Screen kScreens[] = {
    {"start", "start", "wait 1\n"},
    {"logo", "logo", "wait 2\n"},
    {"title", "title", "wait 2\n"},
    {"garage", "newcar", "wait 2\n"},
    // A car built and taken home, its card in delete mode with the badge on it.
    {"garage_delete", "builder",
     "wait 2\ntap-object Home\nwait 0.7\ntap-object Home\nwait-scene newcar 15\nwait 1.5\n"
     "tap-object @MS_NewCar._DeleteButton\nwait 0.5\n"},
    {"body_choice", "selectcar", "wait 2\n"},
    {"workshop", "builder", "wait 2\n"},
    {"adventure_choice", "selectexp", "wait 2\n"},
    {"exp1_start", "exp1", "wait 2\n"},
    {"exp1_middle", "exp1", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"exp2_start", "exp2", "wait 2\n"},
    {"exp2_middle", "exp2", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"exp3_start", "exp3", "wait 2\n"},
    {"exp3_middle", "exp3", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"exp4_start", "exp4", "wait 2\n"},
    {"exp4_middle", "exp4", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"exp5_start", "exp5", "wait 2\n"},
    {"exp5_middle", "exp5", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"exp6_start", "exp6", "wait 2\n"},
    {"exp6_middle", "exp6", "wait 1.5\ndown 0.95 0.5\nwait 12\n"},
    {"road_builder", "myroad", "wait 2\n"},
    // Two pieces on the road, one of them two places long, and the road scrolled along.
    {"road_builder_built", "myroad",
     "wait 1\ndrag-object-to Tray/Ramp \"Road/Place 0\" 0.5\nwait 0.5\ndrag-object-to Tray/Coins \"Road/Place 4\" 0.5\n"
     "wait 0.5\ndrag-object \"Road/Place 3\" 0.3 0.3 0.5\nwait 1\n"},
    {"road_drive_middle", "roaddrive", "wait 1.5\ndown 0.95 0.5\nwait 5\n"},
};

// Buttons that keep to a screen edge, by object name.
const std::set<std::string> kEdgeButtons = {"Home",        "Add Button",   "Delete Button",
                                            "Left Button", "Right Button", "Finish"};

constexpr uint8_t kUncovered[3] = {0xFF, 0x00, 0xFF};

struct Target {
  std::string path;
  double left, top, right, bottom;  // fractions of the screen from its top-left corner
  std::string car;                  // the car or garage card it is a part of (its body, a wheel, the driver, the badge), or ""
  bool scenery;                     // adventure scenery that answers a tap of its own
  bool ui;                          // on the screen's UI layer, which takes a touch before the world
};

// The enabled touch targets of the active scene and of the objects that live across scenes.
std::vector<Target> TouchTargets(const nlohmann::json& dump) {
  std::set<std::string> cars;  // roots of the cars being built or driven, and the garage's cards
  for (const auto& scene : dump["scenes"])
    for (const auto& o : scene["objects"])
      for (const auto& c : o["components"]) {
        const std::string path = o["path"];
        if (c["type"] == "CarModel" || c["type"] == "Car") cars.insert(path);
        if (c["type"] == "PhotoCar") cars.insert(path.substr(0, path.rfind('/')));  // the card around the model
      }
  auto carOf = [&](const std::string& path) {
    for (const std::string& car : cars)
      if (path == car || (path.size() > car.size() && path.compare(0, car.size(), car) == 0 && path[car.size()] == '/'))
        return car;
    return std::string();
  };
  std::vector<Target> out;
  for (const auto& scene : dump["scenes"])
    for (const auto& o : scene["objects"])
      if (o.contains("touchRect")) {
        const auto& r = o["touchRect"];
        const std::string path = o["path"];
        const bool scenery = std::any_of(o["components"].begin(), o["components"].end(),
                                         [](const nlohmann::json& c) { return c["type"] == "TapAnswer"; });
        out.push_back({path, r[0], r[1], r[2], r[3], carOf(path), scenery, o["layer"] == "UI"});
      }
  return out;
}

// Targets that lie on each other by design: a button on the panel it belongs to (a swatch
// on the paint panel, a car on the garage wall), where the one on top takes the touch, and
// the parts of one car or garage card, each of which answers a touch of its own (a card's
// delete badge sits on its corner).
// Scenery lies where the world puts it (a stack of boxes, a cloud drifting past a coin): the
// one drawn on top takes the tap, and a tap on either only answers, so two may overlap, and a
// cloud may drift under a button of the screen, which takes the touch first.
// A dialog's veil covers the whole screen and takes every touch below it, so the dialog's
// own buttons are meant to lie over the screen under it.
bool MeantToOverlap(const Target& a, const Target& b, const std::vector<Target>& targets) {
  auto inside = [](const std::string& child, const std::string& parent) {
    return child.size() > parent.size() && child.compare(0, parent.size(), parent) == 0 && child[parent.size()] == '/';
  };
  for (const Target& veil : targets) {
    if (veil.left > 0 || veil.top > 0 || veil.right < 1 || veil.bottom < 1) continue;
    const bool aOn = a.path == veil.path || inside(a.path, veil.path);
    const bool bOn = b.path == veil.path || inside(b.path, veil.path);
    if (aOn != bOn) return true;
  }
  return inside(a.path, b.path) || inside(b.path, a.path) || (!a.car.empty() && a.car == b.car) ||
         (a.scenery && (b.scenery || b.ui)) || (b.scenery && a.ui);
}

std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class ScreensScenario : public test::GameRun, public ::testing::WithParamInterface<Screen> {
 protected:
  ScreensScenario() : GameRun(TOYCAR_BUILD_DIR "/screens_scenario_out", "") {}

  // Plays the screen at `shape`; the screenshot and the dump land in the test's folder.
  void Look(const Shape& shape, std::string& shot, nlohmann::json& dump) {
    const std::string tag = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    shot = dir_ + "/" + tag + ".png";
    const std::string dumpFile = dir_ + "/" + tag + ".json", script = dir_ + "/" + tag + ".script";
    std::ofstream(script) << GetParam().play << "screenshot " << shot << "\ndump " << dumpFile << "\nquit\n";
    ASSERT_EQ(Play(script, std::string("--seed 5 --lang en --uncovered-color FF00FF --scene ") + GetParam().scene +
                               " --size " + tag),
              0)
        << shape.name << ": " << errors_;
    dump = nlohmann::json::parse(ReadAll(dumpFile), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << dumpFile;
  }
};

TEST_P(ScreensScenario, FillsEveryShapeAndKeepsItsTouchTargetsApart) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    std::string shot;
    nlohmann::json dump;
    ASSERT_NO_FATAL_FAILURE(Look(shape, shot, dump));

    const std::string png = ReadAll(shot);
    auto image = engine::DecodePng({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, 8192);
    ASSERT_TRUE(image) << shot;
    ASSERT_EQ(image->width, shape.width);
    int bare = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
        if (p[0] == kUncovered[0] && p[1] == kUncovered[1] && p[2] == kUncovered[2]) {
          if (bare++ == 0) firstX = x, firstY = y;
        }
      }
    EXPECT_EQ(bare, 0) << bare << " pixels show no sprite, the first at (" << firstX << ", " << firstY << ") of "
                       << shot;

    const std::vector<Target> targets = TouchTargets(dump);
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Target &a = targets[i], &b = targets[j];
        bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(overlap && !MeantToOverlap(a, b, targets)) << a.path << " and " << b.path << " overlap";
      }
    // A small child's finger needs 72 px on a target's shorter side at 1280 x 720 (about 9 mm
    // on a 10-inch tablet): a tenth of the screen's height at every shape.
    // Scenery counts too: a coin, a box or a balloon has a tap area of its own that only
    // fingers meet, so the finger's size never changes what the car meets.
    const double finger = 0.1 * shape.height;
    for (const Target& t : targets) {
      const double w = (t.right - t.left) * shape.width, h = (t.bottom - t.top) * shape.height;
      const bool onScreen = t.right > 0 && t.left < 1 && t.bottom > 0 && t.top < 1;
      if (!onScreen) continue;
      EXPECT_GE(std::min(w, h), finger - 0.5) << t.path << " is " << w << " x " << h << " px, less than " << finger
                                              << " px for a finger";
    }

    const double marginX = 0.04 * shape.height / shape.width, marginY = 0.04;
    for (const Target& t : targets) {
      bool onScreen = t.right > 0 && t.left < 1 && t.bottom > 0 && t.top < 1;  // one waiting off screen is no target
      if (!kEdgeButtons.count(Name(t.path)) || !onScreen) continue;
      EXPECT_TRUE(t.left >= marginX && t.right <= 1 - marginX && t.top >= marginY && t.bottom <= 1 - marginY)
          << t.path << " is closer than 4 % of the screen's height to an edge: [" << t.left << ", " << t.top << ", "
          << t.right << ", " << t.bottom << "]";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensScenario, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.label); });

}  // namespace
