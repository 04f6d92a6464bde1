// The game runs on Android and iOS as well as the desktop: only the platform layer and the
// storage layer may speak to the operating system directly. Every other source file of the
// engine and the game must keep to the standard library, SDL and the chosen libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name inside <...> of an #include line, or "" when the line includes nothing that way.
std::string AngleInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '<') return "";
  const size_t end = line.find('>', i);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// POSIX and Linux headers that the C++ standard library does not also offer.
bool IsSystemHeader(const std::string& name) {
  for (const char* folder : {"sys/", "linux/", "asm/", "arpa/", "netinet/", "net/", "bits/"})
    if (name.rfind(folder, 0) == 0) return true;
  for (const char* header : {"unistd.h", "fcntl.h", "dirent.h", "dlfcn.h", "pthread.h", "poll.h", "termios.h",
                             "pwd.h", "grp.h", "syslog.h", "sched.h", "semaphore.h", "spawn.h", "netdb.h",
                             "strings.h", "libgen.h", "glob.h", "fnmatch.h", "mntent.h", "utmp.h", "malloc.h"})
    if (name == header) return true;
  return false;
}

bool IncludesSystemHeader(const std::string& line) { return IsSystemHeader(AngleInclude(line)); }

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
        if (IncludesSystemHeader(line) && !MayUseTheSystem(relative))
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
    EXPECT_TRUE(IncludesSystemHeader(line)) << line;
  for (const char* line : {"#include <string>", "#include <SDL.h>", "#include <cstdio>", "// #include <unistd.h>",
                           "#include \"engine/platform/screen.h\"", "#include <box2d/box2d.h>"})
    EXPECT_FALSE(IncludesSystemHeader(line)) << line;
}

}  // namespace
