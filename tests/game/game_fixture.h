// A fresh engine, a fresh data folder and the game's fixture content for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/services.h"
#include "game/register.h"

namespace test {

// Each test gets its own engine and an emptied data folder named after its suite and test, with
// log lines collected as "level: text" for Logged to search. The engine is a member initializer,
// so it exists before the constructor body registers components and sets the content root.
// Teardown unsubscribes first, because the log callback holds this fixture, then deletes the
// engine before resetting resources. Restart swaps the engine but keeps the data folder and the
// collected log, so engine pointers taken earlier are dead after it. Time moves only through
// Frames, in steps of 1/60 s.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    game::RegisterComponents();
    engine::Content::RegisterTemplateKind();
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/game");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::path(TOYCAR_BUILD_DIR) / "test-data" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dataDir);
    game::SetDataDirectory(dataDir);
    engine::Log::SetEcho(false);
    logToken = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
      log.push_back(std::string(engine::LogLevelName(level)) + ": " + text);
    });
  }
  ~GameFixture() override {
    engine::Log::Unsubscribe(logToken);
    engine::Log::SetEcho(true);
    delete engine;
    engine::Resources::Reset();
    game::SetDataDirectory("toycar-data");
  }

  // A new run on the same data folder: the old engine and its objects go first.
  void Restart() {
    delete engine;
    engine::Resources::Reset();
    game::SetDataDirectory(dataDir);
    engine = new engine::Engine();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
  bool Logged(const std::string& text) const {
    for (auto& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir;
  std::vector<std::string> log;
  int logToken = 0;
  engine::Engine* engine = new engine::Engine();
};

}  // namespace test
