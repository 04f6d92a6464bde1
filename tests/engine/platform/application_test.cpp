// Platform services the game calls: opening addresses, language override, platform name.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace {

// Checks the platform calls a game makes: opening addresses, network state, language, platform
// name, frame rate and quitting. Opened addresses are seen either through a UrlRecorder or, in a
// headless run, through the log line written instead. The frame rate and quit calls are static but
// act on the live Engine, so that test creates one first.
TEST(OpenUrl, AcceptedAddressesReachTheOpenerAndRefusedOnesDoNot) {
  engine::UrlRecorder recorder;
  std::vector<std::string> warnings;
  int token = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& m) {
    if (level == engine::LogLevel::Warning) warnings.push_back(m);
  });
  // Silences the expected warnings; the subscriber still receives them.
  engine::Log::SetEcho(false);
  EXPECT_TRUE(engine::Application::OpenURL("market://details?id=com.example.cars"));
  EXPECT_FALSE(engine::Application::OpenURL("javascript:alert(1)"));
  // A leading space is enough for refusal even on a web address; it is not trimmed away first.
  EXPECT_FALSE(engine::Application::OpenURL(" https://example.org"));
  engine::Log::SetEcho(true);
  engine::Log::Unsubscribe(token);
  ASSERT_EQ(recorder.opened().size(), 1u);
  EXPECT_EQ(recorder.opened()[0], "market://details?id=com.example.cars");
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(OpenUrl, AHeadlessRunLogsTheAddressAndOpensNothing) {
  engine::Engine engine;
  // The flag has to be set before the first call, as it decides between opening and logging.
  engine.headless = true;
  std::vector<std::string> lines;
  int token = engine::Log::Subscribe([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
  engine::Log::SetEcho(false);
  EXPECT_TRUE(engine::Application::OpenURL("https://store.example/app?id=3"));
  // Whatever precedes the @ is user information, so the real host is the part after it, and the
  // address is refused.
  EXPECT_FALSE(engine::Application::OpenURL("https://store.example@evil.example/"));
  engine::Log::SetEcho(true);
  engine::Log::Unsubscribe(token);
  // The subscriber takes every level, so the two lines are the logged address and the message for
  // the refused one.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "open-url https://store.example/app?id=3");
  EXPECT_EQ(lines[1].find("open-url"), std::string::npos);
}

TEST(Application, OfflineRunsReportNoNetwork) {
  EXPECT_TRUE(engine::Application::internetReachable());
  engine::Application::SetOffline(true);
  EXPECT_FALSE(engine::Application::internetReachable());
  // The offline state is static and would carry over into later tests.
  engine::Application::SetOffline(false);
}

TEST(Application, LanguageOverrideWinsOverTheSystem) {
  engine::Application::SetLanguageOverride("zh-TW");
  EXPECT_EQ(engine::Application::systemLanguage(), engine::SystemLanguage::ChineseTraditional);
  engine::Application::SetLanguageOverride("en");
  // English has no value of its own here and comes back as Other.
  EXPECT_EQ(engine::Application::systemLanguage(), engine::SystemLanguage::Other);
  engine::Application::SetLanguageOverride("");
}

TEST(Application, PlatformNamesFromSdl) {
  EXPECT_EQ(engine::PlatformFromName("Android"), engine::RuntimePlatform::Android);
  EXPECT_EQ(engine::PlatformFromName("iOS"), engine::RuntimePlatform::IPhone);
  EXPECT_EQ(engine::PlatformFromName("Linux"), engine::RuntimePlatform::Desktop);
  EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Desktop);
}

TEST(Application, QuitAndFrameRateReachTheEngine) {
  engine::Engine engine;
  engine::Application::SetTargetFrameRate(30);
  EXPECT_EQ(engine.time.targetFrameRate, 30);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  // Zero is not kept as a rate; it reads back as -1.
  engine::Application::SetTargetFrameRate(0);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  engine::Application::Quit();
  // Quit only raises a request on the engine, so the test carries on after it.
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
