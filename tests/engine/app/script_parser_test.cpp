/*
 * Feeds script text to ParseScript and checks the words and line numbers it hands back, then the
 * error text for a quote that is never closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/script_parser.h"

using ::testing::ElementsAre;

namespace {

TEST(ScriptParser, WordsQuotesCommentsAndLineNumbers) {
  std::vector<engine::ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(engine::ParseScript("# title screen\n"
                                  "\n"
                                  "tap-object \"UI Root/Play\"   # the big button\r\n"
                                  "expect @CarButton[_ID=2]#1 _Name == \"a \\\"b\\\" c\"\n"
                                  "  wait 0.5",
                                  lines, error))
      << error;
  ASSERT_EQ(lines.size(), 3u);
  // Numbers count the source lines, with comments and blank lines included, so the first kept line
  // is 3 and not 1.
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_THAT(lines[0].words, ElementsAre("tap-object", "UI Root/Play"));
  EXPECT_EQ(lines[1].number, 4);
  // '#' inside a word is part of it: selectors use it for the match number.
  EXPECT_THAT(lines[1].words, ElementsAre("expect", "@CarButton[_ID=2]#1", "_Name", "==", "a \"b\" c"));
  EXPECT_THAT(lines[2].words, ElementsAre("wait", "0.5"));
}

TEST(ScriptParser, AnUnclosedQuoteNamesItsLine) {
  std::vector<engine::ScriptLine> lines;
  std::string error;
  EXPECT_FALSE(engine::ParseScript("wait 1\ntap-object \"UI Root/Play\nquit\n", lines, error));
  // rfind from position 0 can match only at the very front, so the message has to begin with the
  // line where the quote opened.
  EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
}

}  // namespace
