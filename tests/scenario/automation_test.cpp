// The game executable run headless with automation scripts, as CI and testers run it.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/png.h"

namespace {

// The initialisers join adjacent string literals, so the two directory macros must be quoted
// strings. Only kScripts ends in a slash; users of kOut add their own.
const std::string kFixture = TOYCAR_TEST_DIR "/fixtures/automation";
const std::string kScripts = TOYCAR_TEST_DIR "/scenario/scripts/";
const std::string kOut = TOYCAR_BUILD_DIR "/scenario_out";

// An exitCode of -1 lies outside the 0 to 255 a normal exit can give, so it never passes for a
// real status.
struct RunResult {
  int exitCode = -1;
  std::string errors;
};

// A file that cannot be opened comes back as an empty string, not as an error, so callers notice a
// missing file by its content. Binary mode keeps the bytes exact, which the PNG needs.
std::string ReadAll(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Blocks until the game has ended. `extra` goes to the shell unquoted so that it can carry several
// options; a path inside it needs its own single quotes.
RunResult RunGame(const std::string& exe, const std::string& script, const std::string& extra = "") {
  // The folder must exist before the command runs: the shell opens the redirected error file first
  // and would not start the game without it.
  std::system(("mkdir -p '" + kOut + "'").c_str());
  // One file per test: CTest runs the tests of this binary in parallel.
  std::string errFile = kOut + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".stderr";
  std::string command = "'" + exe + "' --headless --content '" + kFixture + "' --script '" + script + "' " + extra +
                        " > /dev/null 2> '" + errFile + "'";
  // The redirection empties the error file on each run, so a test that runs the game repeatedly
  // sees the errors of the latest run only.
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(errFile)};
}

TEST(Scenario, TheGameTapsAnObjectSelectedByTypeAndExpectsAField) {
  RunResult r = RunGame(TOYCAR_FIXTURE_EXE, kScripts + "tap_by_type.script");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST(Scenario, AFailedExpectationExitsOneNamingTheLine) {
  RunResult r = RunGame(TOYCAR_EXE, kScripts + "failed_expectation.script");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("failed_expectation.script line 4: expected \"UI Root/Play\" SpriteRenderer.sortingOrder "
                          "== 5, found 1"),
            std::string::npos)
      << r.errors;
}

TEST(Scenario, AnUnknownCommandExitsOneNamingTheLine) {
  RunResult r = RunGame(TOYCAR_EXE, kScripts + "unknown_command.script");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("unknown_command.script line 3: unknown command \"honk\""), std::string::npos) << r.errors;
}

TEST(Scenario, AScriptThatCannotBeReadFailsBeforeTheGameStarts) {
  RunResult r = RunGame(TOYCAR_EXE, kOut + "/no-such.script");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("cannot read the script"), std::string::npos) << r.errors;
}

TEST(Scenario, OneRunLoadsSeveralScenesAndRefusesOneTheContentLacks) {
  // Needed ahead of RunGame's own mkdir, because the script is written into this folder first.
  std::system(("mkdir -p '" + kOut + "'").c_str());
  const std::string script = kOut + "/scenes.script";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game reads it. The refused load is the seventh line, the number expected below.
  std::ofstream(script) << "wait 0.1\n"
                           "load-scene taps\n"
                           "wait-scene taps 1\n"
                           "load-scene start\n"
                           "wait-scene start 1\n"
                           "expect-scene start\n"
                           "load-scene no-such-scene\n";
  RunResult r = RunGame(TOYCAR_EXE, script);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("scenes.script line 7: there is no scene \"no-such-scene\""), std::string::npos) << r.errors;
}

TEST(Scenario, TheScreenshotShowsWhatThePlayerSeesAndTheDumpTheTree) {
  std::system(("mkdir -p '" + kOut + "'").c_str());
  const std::string script = kOut + "/look.script";
  // The last line would fail if it ran, so exit code 0 also shows that `quit` ends the script
  // there.
  std::ofstream(script) << "wait 0.1\n"
                           "expect @SpriteRenderer[sortingOrder=2] SpriteRenderer.isVisible == true\n"
                           "expect \"UI Root/Far Away\" SpriteRenderer.isVisible == false\n"
                           "tap-object @SpriteRenderer[sortingOrder=1]\n"
                           "screenshot \"" + kOut + "/look.png\"\n"
                           "dump \"" + kOut + "/look.json\"\n"
                           "log \"" + kOut + "/look.log\"\n"
                           "key escape\n"
                           "quit\n"
                           "expect-scene never-reached\n";
  RunResult r = RunGame(TOYCAR_EXE, script, "--size 640x360");
  ASSERT_EQ(r.exitCode, 0) << r.errors;

  std::string png = ReadAll(kOut + "/look.png");
  auto image = engine::DecodePng({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 360);
  // Four bytes a pixel, rows from the top: (212, 180) starts at byte (180 * 640 + 212) * 4 =
  // 461648. The size assertions above keep the index inside the image.
  auto pixel = [&](int x, int y) { return &image->rgba[(static_cast<size_t>(y) * 640 + x) * 4]; };
  // Background #3070C0 at the top-left; Play (orange, x = -3 → 320 - 108 px) and Garage tinted green.
  EXPECT_NEAR(pixel(5, 5)[0], 0x30, 2);
  EXPECT_NEAR(pixel(5, 5)[2], 0xC0, 2);
  EXPECT_NEAR(pixel(212, 180)[0], 255, 2);
  EXPECT_NEAR(pixel(212, 180)[1], 160, 2);
  // 428 is 320 + 108, as far right of the centre as Play is left of it. The tint halves red and
  // leaves green at 160.
  EXPECT_NEAR(pixel(428, 180)[0], 128, 2);  // 255 * 0x80/255
  EXPECT_NEAR(pixel(428, 180)[1], 160, 2);

  // With exceptions off, malformed text gives a discarded value. A dump that was never written
  // reads as empty text and is caught the same way.
  auto dump = nlohmann::json::parse(ReadAll(kOut + "/look.json"), nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["activeScene"], "start");
  // Without this flag a dump lacking the object would skip the checks in the loop and pass.
  bool foundGarage = false;
  for (auto& scene : dump["scenes"])
    for (auto& o : scene["objects"])
      if (o["path"] == "UI Root/Garage") {
        foundGarage = true;
        EXPECT_EQ(o["scale"][0], 2.0);
        EXPECT_EQ(o["components"][0]["type"], "SpriteRenderer");
        EXPECT_EQ(o["components"][0]["fields"]["sprite"], "Textures/Button");
        EXPECT_EQ(o["components"][0]["fields"]["isVisible"], true);
      }
  EXPECT_TRUE(foundGarage);
  EXPECT_NE(ReadAll(kOut + "/look.log").find("Headless drawing"), std::string::npos);
}

TEST(Scenario, FrameTimesAreOneNumberOfMillisecondsAFrameAlsoWhenPaced) {
  std::system(("mkdir -p '" + kOut + "'").c_str());
  const std::string script = kOut + "/paced.script";
  std::ofstream(script) << "wait 0.25\nquit\n";
  struct Case {
    const char* name;
    std::string extra;
  };
  const Case cases[] = {{"as fast as can be", ""}, {"paced to 60 a second", "--fps 60"}};
  for (const Case& c : cases) {
    const std::string times = kOut + "/frame-times.txt";
    // Both cases write the same file, so the earlier one's times must not be left to be counted
    // for the next.
    std::remove(times.c_str());
    RunResult r = RunGame(TOYCAR_EXE, script, c.extra + " --frame-times '" + times + "'");
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.errors;
    std::istringstream lines(ReadAll(times));
    std::string line;
    int frames = 0;
    while (std::getline(lines, line)) {
      ++frames;
      // stod reports how many characters it used: "16.6 ms" would give 4 of 7 and fail. If it
      // throws, `used` stays 0 and `ms` stays -1, so even an empty line fails the second check.
      size_t used = 0;
      double ms = -1;
      try {
        ms = std::stod(line, &used);
      } catch (const std::exception&) {
      }
      EXPECT_EQ(used, line.size()) << c.name << ": \"" << line << "\" is not one number";
      EXPECT_GE(ms, 0.0) << c.name << ": " << line;
    }
    // A quarter of a second at 60 frames a second, and the frame that ran the quit.
    EXPECT_GE(frames, 15) << c.name;
    EXPECT_LE(frames, 17) << c.name;
  }
  // RunGame creates only kOut itself, so the folder named here is absent and the file cannot be
  // opened.
  RunResult bad = RunGame(TOYCAR_EXE, script, "--frame-times '" + kOut + "/no-such-folder/t.txt'");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.errors.find("cannot write the frame times"), std::string::npos) << bad.errors;
}

}  // namespace
