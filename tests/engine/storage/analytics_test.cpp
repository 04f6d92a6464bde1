/*
 * Checks the event log kept in a local file: events go in through LogEvent, and the tests read the
 * file back from disk with Lines and take each line apart with EventOf. Names outside the
 * permitted characters or length must be reported and leave no line, and a full file must be moved
 * aside under a ".1" name. Each test writes to a temporary folder of its own.
 */
#include "engine/storage/analytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

// A file that does not exist gives an empty list, so the refusal test holds whether or not the log
// was ever created.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The event name of a "yyyy-mm-ddThh:mm:ssZ name" line, or "" when the line has another shape.
std::string EventOf(const std::string& line) {
  // Here "d" stands for any digit and every other character for itself. The closing space belongs
  // to the shape, so what follows it is the name.
  const std::string shape = "dddd-dd-ddTdd:dd:ddZ ";
  if (line.size() <= shape.size()) return "";
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return "";
  }
  return line.substr(shape.size());
}

TEST(LocalAnalytics, AppendsTimeAndNameLines) {
  testrec::TempDir dir;
  LocalAnalytics analytics(dir.path());
  AnalyticsService& service = analytics;
  service.LogEvent("Enter_newcar");
  service.LogEvent("Exit_newcar");
  std::vector<std::string> lines = Lines(analytics.File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(EventOf(lines[0]), "Enter_newcar");
  EXPECT_EQ(EventOf(lines[1]), "Exit_newcar");
}

TEST(LocalAnalytics, RefusesNamesBeyondLettersDigitsUnderscore) {
  testrec::TempDir dir;
  testrec::LogCapture log;
  LocalAnalytics analytics(dir.path());
  const std::string refused[] = {"", "has space", "Enter-title", "user@example.com",
                                 "line\nbreak", "\xc3\xa9t\xc3\xa9",
                                 std::string(kMaxAnalyticsName + 1, 'a')};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    // Cleared for each name, so that an earlier refusal's report cannot stand in for a missing
    // one.
    log.Clear();
    analytics.LogEvent(name);
    EXPECT_TRUE(log.Reported("refused event name"));
  }
  EXPECT_TRUE(Lines(analytics.File()).empty());
  // The longest name permitted is still written; the last refused one is a single character
  // longer.
  analytics.LogEvent(std::string(kMaxAnalyticsName, 'a'));
  EXPECT_EQ(Lines(analytics.File()).size(), 1u);
}

TEST(LocalAnalytics, RollsOverWhenTheFileIsFull) {
  testrec::TempDir dir;
  LocalAnalytics analytics(dir.path(), /*maxBytes=*/100);
  for (int i = 0; i < 12; ++i) analytics.LogEvent("Enter_title");  // 33 bytes a line
  // A file is moved aside once it has reached 100 bytes: four lines each, one older file.
  std::filesystem::path old = analytics.File();
  old += ".1";
  // Three lines make 99 bytes, one short of the limit, so a fourth still goes in (132) and the
  // fifth starts a new file. Twelve events fill three files, and the first four lines are gone.
  EXPECT_EQ(Lines(analytics.File()).size(), 4u);
  EXPECT_EQ(Lines(old).size(), 4u);
  EXPECT_EQ(dir.Find("analytics.log").size(), 2u);
}

}  // namespace
}  // namespace engine
