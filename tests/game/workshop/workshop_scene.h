// A small workshop built in code: a camera (50 screen pixels per world unit on a
// 1000x500 screen, world (0, 0) at the centre), the UI toolkit, fingers injected
// through the input system, templates written as JSON in the tests, and the played
// sounds read back from the log (the fixture has no clips, so each play names itself).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/services.h"
#include "game/register.h"

namespace test {

class WorkshopScene : public ::testing::Test {
 protected:
  WorkshopScene() {
    engine::Log::SetEcho(false);
    logToken = engine::Log::Subscribe([this](engine::LogLevel, const std::string& text) { log.push_back(text); });
    engine::Screen::SetSize(1000, 500);
    engine::InputSystem::Get().pumpSdlEvents = false;
    engine::RegisterRenderAssetKinds();
    engine::Content::RegisterTemplateKind();
    game::RegisterComponents();
    engine::Resources::SetRoot(std::string(TOYCAR_BUILD_DIR) + "/fixtures/workshop");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::path(TOYCAR_BUILD_DIR) / "test-data" /
              (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dataDir);
    game::SetDataDirectory(dataDir);
    engine::Random::Seed(3);
    MakeCamera();
    engine::UISystem::Get();
  }
  ~WorkshopScene() override {
    delete engine;
    engine::Resources::Reset();
    game::SetDataDirectory("toycar-data");
    engine::Log::Unsubscribe(logToken);
    engine::Log::SetEcho(true);
  }

  void MakeCamera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  }
  // A new run on the same data folder.
  void Restart() {
    delete engine;
    engine::Resources::Reset();
    game::SetDataDirectory(dataDir);
    engine = new engine::Engine();
    engine::UISystem::Get();
    MakeCamera();
  }

  static engine::Vec2 Screen(engine::Vec2 world) { return {500 + world.x * 50, 250 + world.y * 50}; }
  void Frame() { engine->Frame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  void Down(engine::Vec2 world, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Down, finger, Screen(world));
    Frame();
  }
  void Move(engine::Vec2 world, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Move, finger, Screen(world));
    Frame();
  }
  void Up(engine::Vec2 world, int finger = 0) {
    engine::InputSystem::Get().InjectPointer(engine::PointerEvent::Kind::Up, finger, Screen(world));
    Frame();
  }
  // Down, then moves in small steps to the end point (so the drag events start), then up.
  void DragTo(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool release = true) {
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
    if (release) Up(to);
  }

  static std::shared_ptr<engine::Prefab> Template(const std::string& json) {
    std::vector<engine::ContentError> errors;
    auto doc = engine::Content::Parse("test.json", json, errors);
    EXPECT_TRUE(doc) << json;
    auto prefab = std::make_shared<engine::Prefab>();
    if (doc) prefab->root = engine::Content::LoadTemplate("test.json", *doc, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().message);
    EXPECT_TRUE(prefab->root) << json;
    return prefab;
  }

  // How often a sound was asked for.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& line : log)
      if (line == "There is no this audio clip : " + clip) ++n;
    return n;
  }
  int SoundsPlayed() const {
    int n = 0;
    for (const auto& line : log)
      if (line.rfind("There is no this audio clip : ", 0) == 0) ++n;
    return n;
  }

  std::filesystem::path dataDir;
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> log;
  int logToken = 0;
  engine::Engine* engine = new engine::Engine();
};

}  // namespace test
