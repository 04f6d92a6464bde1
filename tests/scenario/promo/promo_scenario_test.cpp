// The character rating prompt in "selectexp", answered through the number gate by a script
// that names the gate's answer buttons as @NumLockView._Anses.N. Runs with the same seed draw
// the same questions, so a run reads the right answer's place and later runs tap it.
// The title's promotion button, against a promotion server on the loopback address.
#include <fstream>
#include <vector>

#include "tests/game/folder_server.h"
#include "tests/scenario/game_run.h"

namespace {

using test::ReadAll;

class PromoScenario : public test::GameRun {
 protected:
  PromoScenario() : GameRun(TOYCAR_BUILD_DIR "/promo_scenario_out", "") {}

  int Visit(const std::string& name, const std::string& lines) {
    const std::string script = dir_ + "/" + name + ".script";
    std::ofstream(script) << lines;
    return Play(script, "--seed 3 --lang en --scene selectexp");
  }
  // Taps the character's button, then the answer buttons `presses` in turn; the dump of the
  // gate after them tells where the right answer of the question now asked is.
  std::string Taps(const std::vector<int>& presses) {
    std::string lines = "wait 0.5\nexpect @Rate.OK active == true\ntap-object @Rate.OK\nwait 0.2\n";
    for (int pressed : presses) lines += "tap-object @NumLockView._Anses." + std::to_string(pressed) + "\nwait 0.2\n";
    return lines;
  }
  int ReadAnswer(const std::string& name, const std::vector<int>& presses) {
    const std::string dump = dir_ + "/" + name + ".json";
    EXPECT_EQ(Visit(name, Taps(presses) + "expect @NumLockView._Anses.2 active == true\ndump " + dump + "\n"), 0)
        << errors_;
    nlohmann::json tree = nlohmann::json::parse(ReadAll(dump), nullptr, false);
    for (const auto& scene : tree["scenes"])
      for (const auto& o : scene["objects"])
        for (const auto& c : o["components"])
          if (c["type"] == "NumLockView") return c["fields"]["m_TrueAnsID"].get<int>();
    ADD_FAILURE() << "no gate in " << dump;
    return -1;
  }
  std::string Answer(const std::string& name, const std::vector<int>& presses) {
    const std::string log = dir_ + "/" + name + ".log";
    EXPECT_EQ(Visit(name, Taps(presses) + "wait 1\nlog " + log + "\n"), 0) << errors_;
    return ReadAll(log);
  }
};

TEST_F(PromoScenario, TheRatingPageOpensOnlyBehindTwoRightAnswers) {
  ASSERT_EQ(Visit("first", "wait 0.5\nexpect @Rate.OK active == false\n"), 0) << errors_;
  ASSERT_EQ(Visit("second", "wait 0.5\nexpect @Rate.OK active == false\n"), 0) << errors_;
  const int first = ReadAnswer("third", {});
  ASSERT_GE(first, 0);
  const int second = ReadAnswer("fourth", {first});
  ASSERT_GE(second, 0);

  const std::string wrong = Answer("wrong", {first, (second + 1) % 3});
  EXPECT_EQ(wrong.find("open-url"), std::string::npos) << wrong;

  const std::string passed = Answer("right", {first, second});
  EXPECT_NE(passed.find("open-url market://details?id=toycar.studio"), std::string::npos) << passed;
  // Answered: hidden for the next five visits.
  ASSERT_EQ(Visit("after", "wait 0.5\nexpect @Rate.OK active == false\n"), 0) << errors_;
}

// The promotion list and the button's picture come from the server in wall time, while
// headless frames run far faster: a tap as soon as the game has settled finds the button in
// place and armed, at every visit of the title (each one asks the server again).
TEST_F(PromoScenario, ThePromotionButtonAnswersATapAsSoonAsTheTitleHasSettled) {
  test::FolderServer server(TOYCAR_TEST_DIR "/fixtures/promo");
  ASSERT_NE(server.port(), 0) << "the promotion server did not start";
  const std::string script = dir_ + "/visits.script";
  std::ofstream out(script);
  // The title's play button arms itself three seconds after the title arrives.
  for (int visit = 0; visit < 20; ++visit)
    out << "wait-scene title\nwait-idle 20\ntap-object \"UI Root/Ad Button/Button\"\nwait-until @AdView 0.5\n"
           "tap-object @AdView._Close\nwait 3\ntap-object @Title._Play\nwait-scene newcar\nkey back\n";
  out.close();
  EXPECT_EQ(Play(script, "--seed 3 --lang en --scene title --set _AdUrlRoot=" + server.Root()), 0) << errors_;
}

}  // namespace
