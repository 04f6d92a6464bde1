// The game's folders depend one way: each may include only the folders below it, listed
// here, and within a folder no file includes its way back to itself. The root at the top of
// game/ (app, register, main) builds everything and may include anything. A new folder must
// be given its place in this table before it builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"core", {}},
    {"records", {"core"}},
    {"paint", {"core"}},
    {"drive", {"core", "records"}},
    {"props", {"core", "records", "drive"}},
    {"workshop", {"core", "records", "paint"}},
    {"menus", {"core", "records"}},
    {"grownups", {"core", "records", "menus"}},
    {"promo", {"core", "records", "menus"}},
    {"roads", {"core", "records", "drive"}},
};

// "game/x/y.h" of an #include "game/x/y.h" line, or "" for any other line.
std::string GameInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find('"', i);
  if (i == std::string::npos || line.compare(i + 1, 5, "game/") != 0) return "";
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// The folder under game/ of "game/x/y.h"; "" for the root's own files at the top of game/.
std::string FolderOf(const std::string& path) {
  const size_t a = path.find('/'), b = path.find('/', a + 1);
  return b == std::string::npos ? "" : path.substr(a + 1, b - a - 1);
}

struct Includes {
  std::map<std::string, std::vector<std::string>> of;  // file -> the game files it includes
};

Includes ReadTree(const fs::path& repo) {
  Includes tree;
  for (const auto& entry : fs::recursive_directory_iterator(repo / "game")) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    const std::string file = fs::relative(path, repo).generic_string();
    auto& list = tree.of[file];
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      if (std::string inc = GameInclude(line); !inc.empty()) list.push_back(inc);
  }
  return tree;
}

std::vector<std::string> FolderFaults(const Includes& tree) {
  std::vector<std::string> faults;
  for (const auto& [file, includes] : tree.of) {
    const std::string from = FolderOf(file);
    if (from.empty()) continue;
    const auto allowed = kMayInclude.find(from);
    if (allowed == kMayInclude.end()) {
      faults.push_back(file + ": the folder game/" + from + " has no place in the table of this test");
      continue;
    }
    for (const std::string& inc : includes) {
      const std::string to = FolderOf(inc);
      if (to == from || allowed->second.count(to)) continue;
      faults.push_back(file + " includes " + inc + (to.empty() ? " (the root at the top)" : " (game/" + to + " is not below game/" + from + ")"));
    }
  }
  return faults;
}

// Files that include their way back to themselves, as "a -> b -> a".
std::vector<std::string> Cycles(const Includes& tree) {
  std::vector<std::string> found;
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    state[file] = 1;
    path.push_back(file);
    if (auto it = tree.of.find(file); it != tree.of.end())
      for (const std::string& inc : it->second) {
        if (state[inc] == 1) {
          std::string cycle;
          for (auto p = std::find(path.begin(), path.end(), inc); p != path.end(); ++p) cycle += *p + " -> ";
          found.push_back(cycle + inc);
        } else if (state[inc] == 0) {
          visit(inc);
        }
      }
    path.pop_back();
    state[file] = 2;
  };
  for (const auto& [file, includes] : tree.of)
    if (state[file] == 0) visit(file);
  return found;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& i : items) text += "  " + i + "\n";
  return text;
}

TEST(IncludeDirection, EveryFolderOfTheGameIncludesOnlyTheFoldersBelowIt) {
  const Includes tree = ReadTree(fs::path(TOYCAR_TEST_DIR).parent_path());
  ASSERT_GT(tree.of.size(), 100u) << "the game's sources were not found";
  const auto faults = FolderFaults(tree);
  EXPECT_TRUE(faults.empty()) << "includes that run up or across:\n" << Lines(faults);
  const auto cycles = Cycles(tree);
  EXPECT_TRUE(cycles.empty()) << "files that include themselves back:\n" << Lines(cycles);
}

// The check itself, on small trees: it must see a wrong arrow and a cycle where there is one.
TEST(IncludeDirection, TheCheckSeesArrowsThatRunUpAndCycles) {
  Includes up;
  up.of["game/core/a.cpp"] = {"game/records/r.h"};
  up.of["game/records/r.h"] = {"game/core/a.h"};
  up.of["game/menus/m.cpp"] = {"game/app.h", "game/menus/m.h"};
  up.of["game/app.cpp"] = {"game/menus/m.h", "game/core/a.h"};
  up.of["game/newplace/n.cpp"] = {};
  const auto faults = FolderFaults(up);
  ASSERT_EQ(faults.size(), 3u) << Lines(faults);
  EXPECT_NE(faults[0].find("game/records is not below game/core"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("the root at the top"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("no place in the table"), std::string::npos) << faults[2];

  Includes loop;
  loop.of["game/core/a.h"] = {"game/core/b.h"};
  loop.of["game/core/b.h"] = {"game/core/c.h"};
  loop.of["game/core/c.h"] = {"game/core/a.h"};
  loop.of["game/core/d.h"] = {"game/core/a.h"};
  const auto cycles = Cycles(loop);
  ASSERT_EQ(cycles.size(), 1u) << Lines(cycles);
  EXPECT_EQ(cycles[0], "game/core/a.h -> game/core/b.h -> game/core/c.h -> game/core/a.h");
  EXPECT_TRUE(Cycles(Includes{{{"game/core/a.h", {"game/core/b.h"}}, {"game/core/b.h", {}}}}).empty());
}

}  // namespace
