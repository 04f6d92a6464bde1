/*
 * Exercises a small key-value store that keeps integers and text in a folder on disk. The fixture
 * gives every test its own temporary folder and a log capture. Most tests write and read through
 * one store object, while the restart test closes the first and reads through a second one on the
 * same folder. The captured log separates fallbacks that must stay quiet from misuse that must be
 * reported.
 */
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  testrec::TempDir dir;
  testrec::LogCapture log;
};

TEST_F(PreferencesTest, ValuesPersistAcrossRestarts) {
  {
    Preferences prefs(dir.path());
    EXPECT_TRUE(prefs.SetInt("ColorBar_ColorID", 7));
    EXPECT_TRUE(prefs.SetInt("RateInterval", std::numeric_limits<int64_t>::min()));
    EXPECT_TRUE(prefs.SetString("FirstRun", ""));
    EXPECT_TRUE(prefs.SetString("Name", "\xe8\xbd\xa6"));
  }
  // The first store went out of scope with the block above, so these values can only come from the
  // folder.
  Preferences prefs(dir.path());
  EXPECT_EQ(prefs.GetInt("ColorBar_ColorID"), 7);
  EXPECT_EQ(prefs.GetInt("RateInterval"), std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(prefs.HasKey("FirstRun"));
  // The fallback "x" differs from the stored empty text, so a key holding "" cannot pass for a
  // missing one.
  EXPECT_EQ(prefs.GetString("FirstRun", "x"), "");
  EXPECT_EQ(prefs.GetString("Name"), "\xe8\xbd\xa6");
  EXPECT_FALSE(log.Reported()) << log.All();
}

TEST_F(PreferencesTest, MissingKeysUseTheFallbackQuietly) {
  Preferences prefs(dir.path());
  EXPECT_FALSE(prefs.HasKey("FirstRun"));
  EXPECT_EQ(prefs.GetInt("RateInterval", 3), 3);
  EXPECT_EQ(prefs.GetString("Missing", "dflt"), "dflt");
  EXPECT_FALSE(log.Reported());
}

TEST_F(PreferencesTest, OverwriteAndDelete) {
  Preferences prefs(dir.path());
  prefs.SetInt("k", 1);
  prefs.SetInt("k", 2);
  EXPECT_EQ(prefs.GetInt("k"), 2);
  prefs.SetString("k", "now text");
  EXPECT_EQ(prefs.GetString("k"), "now text");
  EXPECT_TRUE(prefs.DeleteKey("k"));
  EXPECT_FALSE(prefs.HasKey("k"));
  // Deleting a key that is already gone still counts as success.
  EXPECT_TRUE(prefs.DeleteKey("k"));
}

TEST_F(PreferencesTest, WrongKindReadsAsFallbackWithWarning) {
  Preferences prefs(dir.path());
  prefs.SetString("count", "12");
  prefs.SetInt("name", 5);
  // The text "12" is not converted to a number: the kinds differ, so the caller gets -1.
  EXPECT_EQ(prefs.GetInt("count", -1), -1);
  EXPECT_TRUE(log.Reported("not an integer"));
  EXPECT_EQ(prefs.GetString("name", "d"), "d");
  EXPECT_TRUE(log.Reported("not a text"));
  // The stored values are untouched.
  EXPECT_EQ(prefs.GetString("count"), "12");
  EXPECT_EQ(prefs.GetInt("name"), 5);
}

TEST_F(PreferencesTest, RefusesTextThatIsNotUtf8) {
  Preferences prefs(dir.path());
  EXPECT_FALSE(prefs.SetString("k", "\xff"));
  EXPECT_TRUE(log.Reported("not UTF-8"));
  EXPECT_FALSE(prefs.HasKey("k"));
}

}  // namespace
}  // namespace engine
