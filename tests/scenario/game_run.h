// A run of the real game, headless, in a folder of the test's own with a fresh data
// folder; the saved cars are read back the way the next run of the game would read them.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace test {

inline std::string ReadAll(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

class GameRun : public ::testing::Test {
 protected:
  // `out` is the folder under which each test gets its own; `scripts` ends in '/'.
  GameRun(std::string out, std::string scripts) : out_(std::move(out)), scripts_(std::move(scripts)) {}

  void SetUp() override {
    dir_ = out_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The same test may run beside itself with another number of rendering threads.
    if (const char* threads = std::getenv("LP_NUM_THREADS")) dir_ += std::string(".lp") + threads;
    std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "/data'").c_str());
  }

  // The game on a 1280 × 720 screen with the baked content; `script` is a file of the
  // scripts folder or a full path, `options` are more command-line options
  // (`--scene builder`). Screenshots and dumps of the script land in the test's folder.
  int Play(const std::string& script, const std::string& options) {
    const std::string path = script.rfind('/', 0) == 0 ? script : scripts_ + script;
    std::string command = "cd '" + dir_ + "' && '" TOYCAR_EXE "' --headless --content '" TOYCAR_BUILD_DIR
                          "/content' --data-dir data --size 1280x720 " + options + " --script '" + path +
                          "' > run.out 2> run.err";
    int status = std::system(command.c_str());
    errors_ = ReadAll(dir_ + "/run.err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The saved car list as `toycar --print-saves` shows it; null when it cannot be read.
  nlohmann::json Saves() {
    std::string command = "'" TOYCAR_EXE "' --print-saves --data-dir '" + dir_ + "/data' > '" + dir_ + "/saves.json'";
    if (std::system(command.c_str()) != 0) return nullptr;
    auto saves = nlohmann::json::parse(ReadAll(dir_ + "/saves.json"), nullptr, false);
    return saves.is_discarded() ? nlohmann::json() : saves;
  }

  bool DataHas(const std::string& file) const { return std::ifstream(dir_ + "/data/" + file).good(); }

  std::string out_, scripts_;
  std::string dir_;
  std::string errors_;
};

}  // namespace test
