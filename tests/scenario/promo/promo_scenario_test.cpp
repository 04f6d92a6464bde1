// The character rating prompt in "selectexp", answered through the number gate by a script
// that names the gate's answer buttons as @NumLockView._Anses.N. Runs with the same seed draw
// the same questions, so a run reads the right answer's place and later runs tap it.
#include <fstream>
#include <vector>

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

}  // namespace
