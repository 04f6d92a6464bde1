// Where the real game keeps its cars when no --data-dir is given: the folder the system gives
// it, and no game at all (with a word why) when the system gives none.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/scenario/game_run.h"

namespace {

struct DataFolderCase {
  const char* name;
  std::string environment;  // for env(1), in a folder of the test's own
  std::string options;
  int exitCode;
  const char* folder;  // under the test's folder, made by the run; "" for none
  const char* error;   // in the run's error output; "" for none
};

TEST(DataFolder, WithoutADataDirTheSystemsFolderKeepsTheCars) {
  const std::string root = TOYCAR_BUILD_DIR "/data_folder_out";
  const DataFolderCase cases[] = {
      {"data home", "-u HOME XDG_DATA_HOME=" + root + "/xdg", "--print-saves", 0, "xdg/ToyCarStudio/ToyCarStudio", ""},
      {"home", "-u XDG_DATA_HOME HOME=" + root + "/home", "--print-saves", 0,
       "home/.local/share/ToyCarStudio/ToyCarStudio", ""},
      {"a headless run", "-u XDG_DATA_HOME HOME=" + root + "/run", "--headless --frames 3", 0,
       "run/.local/share/ToyCarStudio/ToyCarStudio", ""},
      {"none for the list", "-u HOME -u XDG_DATA_HOME", "--print-saves", 1, "", "name one with --data-dir"},
      {"none for a run", "-u HOME -u XDG_DATA_HOME", "--headless --frames 3", 1, "", "name one with --data-dir"},
      {"none, but one given", "-u HOME -u XDG_DATA_HOME", "--print-saves --data-dir given", 0, "given", ""},
  };
  for (const DataFolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const std::string command = "cd '" + root + "' && env " + c.environment + " '" TOYCAR_EXE "' --content '" +
                                TOYCAR_BUILD_DIR "/content' " + c.options + " > run.out 2> run.err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string errors = test::ReadAll(root + "/run.err");
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << errors;
    if (*c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(root + "/" + c.folder)) << errors;
    }
    if (*c.error) {
      EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
    if (c.exitCode != 0) {
      EXPECT_FALSE(std::filesystem::exists(root + "/saves.db")) << "nothing kept where the game happened to start";
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
