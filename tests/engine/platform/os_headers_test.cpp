// The game runs on Android and iOS as well as the desktop: only the platform layer and the
// storage layer may speak to the operating system directly. Every other source file of the
// engine and the game must keep to the standard library, SDL and the chosen libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// POSIX and Linux headers that the C++ standard library does not also offer.
const std::regex kOsInclude(
    R"(^\s*#\s*include\s*<((sys|linux|asm|arpa|netinet|net|bits)/[^>]+|(unistd|fcntl|dirent|dlfcn|pthread|poll|termios|pwd|grp|syslog|sched|semaphore|spawn|netdb|strings|libgen|glob|fnmatch|mntent|utmp|malloc)\.h)>)");

bool MayUseTheSystem(const fs::path& relative) {
  const std::string p = relative.generic_string();
  return p.rfind("engine/platform/", 0) == 0 || p.rfind("engine/storage/", 0) == 0;
}

TEST(OsHeaders, OnlyThePlatformAndStorageLayersIncludeThem) {
  const fs::path root = fs::path(TOYCAR_TEST_DIR).parent_path();
  std::vector<std::string> offenders;
  int files = 0;
  for (const char* top : {"engine", "game"})
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
      ++files;
      const fs::path relative = fs::relative(path, root);
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number)
        if (std::regex_search(line, kOsInclude) && !MayUseTheSystem(relative))
          offenders.push_back(relative.generic_string() + ":" + std::to_string(number) + ": " + line);
    }
  EXPECT_GT(files, 100) << "the source tree was not found under " << root;
  std::string list;
  for (const auto& o : offenders) list += "  " + o + "\n";
  EXPECT_TRUE(offenders.empty()) << "operating-system headers outside engine/platform and engine/storage:\n" << list;
}

// The check itself: it must see a system header where one is written, and only there.
TEST(OsHeaders, TheCheckTellsSystemHeadersFromPortableOnes) {
  for (const char* line : {"#include <unistd.h>", "#include <sys/stat.h>", "  #  include <linux/limits.h>",
                           "#include <pthread.h>", "#include <dirent.h>"})
    EXPECT_TRUE(std::regex_search(std::string(line), kOsInclude)) << line;
  for (const char* line : {"#include <string>", "#include <SDL.h>", "#include <cstdio>", "// #include <unistd.h>",
                           "#include \"engine/platform/screen.h\"", "#include <box2d/box2d.h>"})
    EXPECT_FALSE(std::regex_search(std::string(line), kOsInclude)) << line;
}

}  // namespace
