// The game runs on Android and iOS as well as the desktop: only the platform layer and the
// storage layer may speak to the operating system directly. Every other source file of the
// engine and the game must keep to the standard library, SDL and the chosen libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// POSIX and Linux headers that the C++ standard library does not also offer. (A plain
// reader rather than std::regex, which GCC 12 warns about in sanitised builds.)
bool IsOsInclude(std::string_view line) {
  auto skipSpace = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpace();
  if (!line.starts_with("#")) return false;
  line.remove_prefix(1);
  skipSpace();
  if (!line.starts_with("include")) return false;
  line.remove_prefix(7);
  skipSpace();
  if (!line.starts_with("<")) return false;
  const size_t end = line.find('>');
  if (end == std::string_view::npos) return false;
  const std::string_view header = line.substr(1, end - 1);
  for (std::string_view folder : {"sys/", "linux/", "asm/", "arpa/", "netinet/", "net/", "bits/"})
    if (header.starts_with(folder) && header.size() > folder.size()) return true;
  for (std::string_view name : {"unistd", "fcntl", "dirent", "dlfcn", "pthread", "poll", "termios", "pwd", "grp",
                                "syslog", "sched", "semaphore", "spawn", "netdb", "strings", "libgen", "glob",
                                "fnmatch", "mntent", "utmp", "malloc"})
    if (header.size() == name.size() + 2 && header.starts_with(name) && header.ends_with(".h")) return true;
  return false;
}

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
        if (IsOsInclude(line) && !MayUseTheSystem(relative))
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
    EXPECT_TRUE(IsOsInclude(line)) << line;
  for (const char* line : {"#include <string>", "#include <SDL.h>", "#include <cstdio>", "// #include <unistd.h>",
                           "#include \"engine/platform/screen.h\"", "#include <box2d/box2d.h>", "#include <sys>",
                           "#include <unistd.hpp>"})
    EXPECT_FALSE(IsOsInclude(line)) << line;
}

}  // namespace
