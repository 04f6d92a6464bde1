// Scene changes through "Loading" run in the real runner, as a player would see them,
// with the content loose on disk and with it shipped as packages.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>

namespace {

const std::string kFixture = TOYCAR_LEVEL_FIXTURE_DIR;
const std::string kScripts = TOYCAR_TEST_DIR "/scenario/scripts/";
const std::string kOut = TOYCAR_BUILD_DIR "/scenario_out";

std::string ReadAll(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

struct RunResult {
  int exitCode = -1;
  std::string errors;
};

// The shared timeline, then a check that the run really used the asset mode asked for.
RunResult RunLoading(const std::string& assetType) {
  std::filesystem::create_directories(kOut);
  const std::string tag = "loading_" + assetType;
  const std::string script = kOut + "/" + tag + ".script";
  std::ofstream(script) << ReadAll(kScripts + "loading_fade.script") << "expect @App App._AssetType == " << assetType
                        << "\n";
  const std::string data = kOut + "/" + tag + "-data";
  std::error_code ignored;  // a fresh data folder; nothing there yet is fine
  std::filesystem::remove_all(data, ignored);
  const std::string errFile = kOut + "/" + tag + ".stderr";
  std::string command = "'" TOYCAR_LEVEL_FIXTURE_EXE "' --headless --content '" + kFixture + "' --data-dir '" + data +
                        "' --script '" + script + "' --set _AssetType=" + assetType + " > /dev/null 2> '" + errFile +
                        "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(errFile)};
}

TEST(LoadingScenario, ResourceContentFadesThroughLoadingToTitle) {
  RunResult r = RunLoading("Resource");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST(LoadingScenario, PackagedContentFadesThroughLoadingToTitle) {
  for (const char* scene : {"start", "Loading", "title"})
    ASSERT_TRUE(std::filesystem::exists(kFixture + "/StreamingAssets/" + scene + ".tcspack")) << scene;
  RunResult r = RunLoading("Bundle");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

// A copy of the fixture content whose "Go" button loads `target` with `style`, and the
// script of a run on it.
struct FixtureRun {
  std::string content, script, data, errFile;
};

FixtureRun PrepareRun(const std::string& tag, const std::string& target, int style, const std::string& script) {
  FixtureRun run{kOut + "/" + tag + "-content", kOut + "/" + tag + ".script", kOut + "/" + tag + "-data",
          kOut + "/" + tag + ".stderr"};
  std::error_code ignored;  // nothing there yet is fine
  std::filesystem::remove_all(run.content, ignored);
  std::filesystem::remove_all(run.data, ignored);
  std::filesystem::create_directories(kOut);
  std::filesystem::copy(kFixture, run.content, std::filesystem::copy_options::recursive);
  std::string start = ReadAll(run.content + "/scenes/start.json");
  const std::string button = R"("target": "title")";
  start.replace(start.find(button), button.size(),
                "\"target\": \"" + target + "\", \"style\": " + std::to_string(style));
  std::ofstream(run.content + "/scenes/start.json") << start;
  std::ofstream(run.script) << script;
  return run;
}

RunResult Execute(const FixtureRun& run, const std::string& arguments) {
  std::string command = "'" TOYCAR_LEVEL_FIXTURE_EXE "' --content '" + run.content + "' --data-dir '" + run.data +
                        "' " + arguments + " > /dev/null 2> '" + run.errFile + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(run.errFile)};
}

// A tap on "Go", then the game goes on at the scene named, its veil down and its loader free.
// Headless frames outrun package downloads (they finish on the wall clock), so the scene's
// arrival gets a long time-out.
std::string TapAndExpect(const std::string& scene, const std::string& assetType) {
  return "wait-until Go\ntap-object Go\nexpect Go LoadOnTap.accepted == true\nwait-scene " + scene +
         " 60\nwait 0.5\nexpect-scene " + scene +
         "\nexpect @FadeScene FadeScene.alpha == 0\nexpect @MgrLevel MgrLevel.m_Loading == false\n"
         "expect @App App._AssetType == " + assetType + "\n";
}

// A scene that no file and no package holds: every style, in both asset modes, ends at the
// title instead of on "Loading" or the cleaned-up old scene for good.
class MissingSceneScenario : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(MissingSceneScenario, EndsAtTheTitle) {
  const auto [style, assetType] = GetParam();
  const std::string tag = "missing_" + std::to_string(style) + "_" + assetType;
  FixtureRun run = PrepareRun(tag, "nowhere", style, TapAndExpect("title", assetType));
  RunResult r = Execute(run, "--headless --script '" + run.script + "' --set _AssetType=" + assetType);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("Scene \"nowhere\" cannot be loaded; going back to the title."), std::string::npos)
      << r.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, MissingSceneScenario,
                         ::testing::Combine(::testing::Range(0, 8), ::testing::Values("Resource", "Bundle")),
                         [](const auto& param) {
                           return "Style" + std::to_string(std::get<0>(param.param)) + std::get<1>(param.param);
                         });

TEST(LoadingScenario, WithoutATitleTheGameEndsWithCodeOneAndAMessage) {
  FixtureRun run = PrepareRun("no_title", "title", 4, "wait-until Go\ntap-object Go\nwait 10\n");
  std::filesystem::remove(run.content + "/scenes/title.json");
  std::filesystem::remove(run.content + "/StreamingAssets/title.tcspack");
  for (const char* assetType : {"Resource", "Bundle"}) {
    RunResult r = Execute(run, "--headless --script '" + run.script + "' --set _AssetType=" + assetType);
    EXPECT_EQ(r.exitCode, 1) << assetType << r.errors;
    EXPECT_NE(r.errors.find("The title scene cannot be loaded; the game cannot go on."), std::string::npos)
        << assetType << r.errors;
  }
}

// Broken scene files: the content check names the file and the place; a run that changes
// to one goes on, in the scene when its faults leave it usable, else at the title.
struct BrokenScene {
  const char* what;
  std::string text;
  const char* fault;  // what --validate says after the file's name
  const char* endsIn;
};

std::string DeepChildren(int levels) {
  std::string text = R"({"scene":"broken","objects":[)";
  for (int i = 0; i < levels; ++i) text += R"({"name":"L","children":[)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

class BrokenSceneScenario : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenSceneScenario, IsReportedAndNeverStopsTheGame) {
  const BrokenScene& c = GetParam();
  std::string tag = std::string("broken_") + c.what;
  std::replace(tag.begin(), tag.end(), ' ', '_');
  FixtureRun run = PrepareRun(tag, "broken", 4, TapAndExpect(c.endsIn, "Resource"));
  std::ofstream(run.content + "/scenes/broken.json", std::ios::binary) << c.text;

  RunResult check = Execute(run, "--validate");
  EXPECT_EQ(check.exitCode, 1) << c.what << check.errors;
  EXPECT_NE(check.errors.find(std::string("scenes/broken.json: ") + c.fault), std::string::npos)
      << c.what << "\n" << check.errors;

  RunResult r = Execute(run, "--headless --script '" + run.script + "'");
  EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSceneScenario,
    ::testing::Values(
        BrokenScene{"a name that is a number", R"({"scene":"broken","objects":[{"name":5}]})",
                    "name: expected a text, found 5", "broken"},
        BrokenScene{"a field of the wrong type deep down",
                    R"({"scene":"broken","objects":[{"name":"A","children":[{"name":"B","components":[)"
                    R"({"type":"Camera","orthographicSize":"big"}]}]}]})",
                    "A/B: Camera.orthographicSize: expected a number", "broken"},
        BrokenScene{"objects that are not a list", R"({"scene":"broken","objects":{"name":"A"}})",
                    "a scene file needs", "title"},
        BrokenScene{"a list for a scene", "[1, 2, 3]", "a scene file needs", "title"},
        BrokenScene{"a position beyond a float", R"({"scene":"broken","objects":[{"name":"A","position":[1e39,0]}]})",
                    "A: position: the number 1e+39 is out of range", "broken"},
        BrokenScene{"a number beyond a double", R"({"scene":"broken","objects":[{"name":"A","rotation":1e400}]})",
                    "bad JSON: number overflow parsing '1e400'", "title"},
        BrokenScene{"children nested a thousand deep", DeepChildren(1000), "nested deeper than", "title"},
        BrokenScene{"an empty file", "", "bad JSON at line 1, column 1", "title"},
        BrokenScene{"not JSON", "scene: broken\nobjects: []\n", "bad JSON at line 1", "title"},
        BrokenScene{"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "bad JSON at line 1",
                    "title"}),
    [](const ::testing::TestParamInfo<BrokenScene>& param) {
      std::string name;
      bool upper = true;
      for (char ch : std::string(param.param.what)) {
        if (ch == ' ') {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
      }
      return name;
    });

}  // namespace
