// Scene changes through "Loading" run in the real runner, as a player would see them,
// with the content loose on disk and with it shipped as packages.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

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

}  // namespace
