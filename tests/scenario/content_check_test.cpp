// A broken copy of the shipped content: the content check names every broken file with
// what is wrong with it and ends with code 1, whatever the file system or the files hold.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS: these tests run the desktop build only

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The stream buffer is copied whole and in binary, so bytes come back unchanged; a file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

struct Break {
  const char* what;
  std::function<void(const fs::path& content)> apply;
  std::vector<std::string> says;  // in the check's output, each as it stands
};

// All the breaks go into one copy of the content and the program runs over it once, so a check
// that gave up at its first broken file would miss the words of the other rows.
TEST(ContentCheck, EveryBrokenFileIsNamedAndNoneStopsTheCheck) {
  const std::vector<Break> table = {
      {"a scene that is a symbolic link to itself",
       [](const fs::path& c) { fs::create_symlink("loop.json", c / "scenes/loop.json"); },
       {"scenes/loop.json: cannot be examined: Too many levels of symbolic links"}},
      {"an empty sound", [](const fs::path& c) { std::ofstream(c / "resources/Audios/coin_magic.wav", std::ios::trunc); },
       {"resources/Audios/coin_magic.wav: the sound cannot be played: the file is empty"}},
      {"a sound cut in half",
       [](const fs::path& c) {
         const fs::path file = c / "resources/Audios/water_splash.wav";
         const std::string bytes = ReadAll(file);
         // The bytes were read beforehand because opening with trunc empties the file; a size of
         // 1001 would leave the first 500.
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
       },
       {"resources/Audios/water_splash.wav: the sound cannot be played: truncated"}},
      {"a template that holds a copy of itself",
       [](const fs::path& c) {
         // The template name is the file's own path under resources without its extension, which
         // closes the loop.
         std::ofstream(c / "resources/Prefabs/Mirror.json") << R"({"name": "Mirror", "children": [)"
                                                            << R"({"template": "Prefabs/Mirror"}]})";
       },
       {"resources/Prefabs/Mirror.json: the template contains a copy of itself"}},
      {"a paint texture of the wrong size",
       [](const fs::path& c) {
         // Without overwrite_existing the copy would throw, as the picture is already there. The
         // complaint is expected under the prefab that uses the picture.
         fs::copy_file(c / "resources/Textures/car/wheel0.png", c / "resources/Textures/car/body1.png",
                       fs::copy_options::overwrite_existing);
       },
       {"resources/Prefabs/Workshop/CarModel1.json: CarModel1/Paint: AreaPaint: the paint texture "
        "\"Textures/car/body1\" is",
        "a saved body picture is 640 x 320"}},
  };

  const fs::path content = fs::path(TOYCAR_BUILD_DIR) / "scenario_out" / "broken_content";
  // Leftovers of an earlier run must go first: the recursive copy throws on files that already
  // exist.
  fs::remove_all(content);
  fs::create_directories(content.parent_path());
  fs::copy(TOYCAR_BUILD_DIR "/content", content, fs::copy_options::recursive);
  for (const Break& b : table) b.apply(content);

  // Kept beside the content folder, not in it, so the output is no part of what is checked.
  const fs::path out = content.string() + ".stderr";
  const std::string command =
      "'" TOYCAR_EXE "' --validate --content '" + content.string() + "' > /dev/null 2> '" + out.string() + "'";
  const int status = std::system(command.c_str());
  const std::string said = ReadAll(out);
  // The exit code can be read only from a normal exit; code 1 arrives in the raw status as 256.
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  for (const Break& b : table)
    for (const std::string& words : b.says) EXPECT_NE(said.find(words), std::string::npos) << b.what << ":\n" << said;
}

}  // namespace
