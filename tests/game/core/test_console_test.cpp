// The on-screen console: what it lists, how it colours it, how long the list gets,
// and that it draws over the game.
#include "game/core/test_console.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "tests/game/game_fixture.h"

namespace {

using game::TestConsole;
using game::TestConsoleMyDebug;

const std::string kStartup = "调试测试程序";

class TestConsoleTest : public test::GameFixture {
 protected:
  TestConsoleTest() { TestConsoleMyDebug::Clear(); }
  ~TestConsoleTest() override { TestConsoleMyDebug::Clear(); }
  TestConsole* Make() { return engine::GameObject::Create("Console")->AddComponent<TestConsole>(); }
  const std::vector<std::string>& names() { return TestConsoleMyDebug::names; }
};

TEST_F(TestConsoleTest, StartsWithTheStartupEntryAndItsCompanion) {
  TestConsole* console = Make();
  EXPECT_NE(console->gameObject()->GetComponent<TestConsoleMyDebug>(), nullptr);
  ASSERT_EQ(names().size(), 1u);
  EXPECT_EQ(names()[0], kStartup);
  EXPECT_EQ(TestConsoleMyDebug::messages[0],
            "已启动！isLog : True; isWarning : True; isError : True; isException : True");
}

TEST_F(TestConsoleTest, EachKindIsListedInItsColour) {
  struct Case {
    engine::LogLevel level;
    const char* colour;
  };
  const Case cases[] = {{engine::LogLevel::Error, "<color=#A90404FF>"},
                        {engine::LogLevel::Warning, "<color=#0002FFFF>"},
                        {engine::LogLevel::Info, "<color=#000000FF>"}};
  TestConsole* console = Make();
  for (const Case& c : cases) {
    engine::Log::Write(c.level, "wheel fitted");
    EXPECT_EQ(names().back(), std::string(c.colour) + "wheel fitted</color>") << engine::LogLevelName(c.level);
    // The engine log carries no traces: the trace part is the empty wrapped text.
    EXPECT_EQ(TestConsoleMyDebug::messages.back(), std::string(c.colour) + "</color>");
    EXPECT_EQ(console->output, "wheel fitted");
  }
  EXPECT_EQ(names().size(), 4u);
}

TEST_F(TestConsoleTest, AKindWhoseFlagIsOffIsNotListed) {
  TestConsole* console = Make();
  console->isLog = false;
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  ASSERT_EQ(names().size(), 3u);
  EXPECT_NE(names()[1].find("careful"), std::string::npos);
  EXPECT_NE(names()[2].find("broken"), std::string::npos);
  EXPECT_EQ(console->output, "broken");
}

TEST_F(TestConsoleTest, TheListShrinksToTheLimitKeepingTheStartupEntry) {
  // The drawing back end announces itself in the log; let it do so before counting.
  ASSERT_TRUE(engine::RenderSystem::Get().EnableImGui());
  Frames(1);
  Make();
  for (int i = 0; i < 40; ++i) engine::Log::Info("message " + std::to_string(i));
  EXPECT_EQ(names().size(), 41u);
  Frames(20);  // one removal per overlay pass
  ASSERT_EQ(names().size(), 30u);
  EXPECT_EQ(TestConsoleMyDebug::messages.size(), 30u);
  EXPECT_EQ(names()[0], kStartup);
  EXPECT_EQ(names()[1], "<color=#000000FF>message 11</color>");
  EXPECT_EQ(names().back(), "<color=#000000FF>message 39</color>");
}

TEST_F(TestConsoleTest, ADestroyedConsoleHearsNoMore) {
  TestConsole* console = Make();
  engine->DestroyImmediate(console->gameObject());
  engine::Log::Info("after");
  EXPECT_EQ(names().size(), 1u);
}

TEST_F(TestConsoleTest, TheUnitIsWholeMultiplesOf720Pixels) {
  EXPECT_EQ(TestConsoleMyDebug::UnitOf(1280), 1);
  EXPECT_EQ(TestConsoleMyDebug::UnitOf(1440), 2);
  EXPECT_EQ(TestConsoleMyDebug::UnitOf(2159), 2);
  EXPECT_EQ(TestConsoleMyDebug::UnitOf(480), 1);
}

TEST_F(TestConsoleTest, TheOverlayDrawsTheListAtTheTopLeft) {
  engine::Screen::SetSize(1280, 720);
  auto capture = [this] {
    engine::RenderSystem::Get().RequestCapture();
    Frames(1);
    engine::Image image;
    EXPECT_TRUE(engine::RenderSystem::Get().TakeCapture(image));
    return image;
  };
  engine::Image before = capture();
  Make();
  Frames(2);  // the immediate-mode UI starts on the frame after it is asked for
  engine::Image after = capture();
  ASSERT_EQ(before.rgba.size(), after.rgba.size());
  auto pixel = [](const engine::Image& image, int x, int y) {
    size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2];
  };
  // Inside the console's area (0.8 × 0.5 of the screen) the light page shows...
  EXPECT_GT(pixel(after, 900, 300), pixel(before, 900, 300) + 300);
  // ...and outside it the game is untouched.
  EXPECT_EQ(pixel(after, 1200, 600), pixel(before, 1200, 600));
}

}  // namespace
