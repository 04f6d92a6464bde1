// The folders the platform gives the game: its shipped content and its private data.
#include "engine/platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

// Sets (or, with nullopt, clears) an environment variable for the test's length.
class EnvironmentVariable final {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    Set(value);
  }
  ~EnvironmentVariable() { Set(m_old); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      setenv(m_name, value->c_str(), 1);
    else
      unsetenv(m_name);
  }
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(Folders, TheDataFolderIsTheSystemsPerUserFolderForTheGame) {
  testrec::TempDir dir;
  struct Case {
    const char* name;
    std::optional<std::string> xdg, home;
    std::filesystem::path expected;  // empty: none
  } cases[] = {
      {"the data home", (dir.path() / "xdg").string(), (dir.path() / "home").string(),
       dir.path() / "xdg" / "Maker" / "Game"},
      {"the home folder", std::nullopt, (dir.path() / "home").string(),
       dir.path() / "home" / ".local" / "share" / "Maker" / "Game"},
      {"neither", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
    EnvironmentVariable home("HOME", c.home);
    std::string error;
    const std::filesystem::path folder = Folders::UserData("Maker", "Game", error);
    if (c.expected.empty()) {
      EXPECT_TRUE(folder.empty()) << folder;
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(std::filesystem::weakly_canonical(folder), std::filesystem::weakly_canonical(c.expected));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "made when missing";
    EXPECT_TRUE(error.empty()) << error;
  }
}

TEST(Folders, TheShippedContentLiesBesideTheProgram) {
  const std::filesystem::path content = Folders::ShippedContent();
  EXPECT_EQ(content.filename(), "content");
  // The test program stands in the build's test folders; SDL finds it from the running process.
  EXPECT_TRUE(content.is_absolute()) << content;
  EXPECT_TRUE(std::filesystem::is_directory(content.parent_path())) << content;
}

}  // namespace
}  // namespace engine
