// A child process saves the car list and a picture in a loop, as the game saves a car (a new
// picture under a new name, the list naming it, then the old picture removed), and is killed
// with SIGKILL at random moments after its first save. After every kill the list must load as
// the last one saved or the one being saved, never empty or broken; the picture it names must
// exist and decode as that generation's; and at most one picture is left that no list names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/storage/save_package.h"
#include "tests/engine/storage/car_like_record.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

constexpr const char* kKey = "CarDatas";

// Generation g: between 1 and 27 cars, every value derived from g; the first names the picture.
std::vector<testrec::Car> Generation(int g, const std::string& picture) {
  std::vector<testrec::Car> cars = testrec::MakeCars(1 + g % 27, 20, g);
  cars[0].bodyName = picture;
  return cars;
}

// The first picture name of generation g that no file has (a killed save may have left one).
std::string FreePictureName(const std::filesystem::path& dir, int g) {
  for (int attempt = 0;; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "Body%08d%06d.png", g, attempt);
    if (!std::filesystem::exists(dir / name)) return name;
  }
}

std::vector<std::string> PicturesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  return names;
}

Image PictureOf(int g) {
  Image image{128, 64, std::vector<uint8_t>(128 * 64 * 4)};
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 31 + g);
  return image;
}

// Runs in the child: continues from the stored generation and never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int ackFd) {
  alarm(20);  // never outlive a failed parent
  testrec::CarSerializer serializer;
  SavePackage package(dir);
  auto stored = package.LoadList(kKey, serializer);
  int g = stored && !stored->empty() ? (*stored)[0].id / 1000 : 0;
  std::string listed = stored && !stored->empty() ? (*stored)[0].bodyName : std::string();
  for (;;) {
    ++g;
    const std::string picture = FreePictureName(dir, g);
    const std::string obsolete[] = {listed};
    if (!package.SaveListWithPicture(kKey, Generation(g, picture), serializer, picture, PictureOf(g), obsolete))
      _exit(3);
    listed = picture;
    if (write(ackFd, &g, sizeof g) != sizeof g) _exit(5);
  }
}

TEST(CrashConsistency, KilledSaverLeavesOldOrNewList) {
  testrec::TempDir dir;
  testrec::LogCapture log;  // the child's log stays quiet too
  testrec::CarSerializer serializer;
  {
    SavePackage package(dir.path());
    const std::string first = FreePictureName(dir.path(), 0);
    ASSERT_TRUE(package.SaveListWithPicture(kKey, Generation(0, first), serializer, first, PictureOf(0), {}));
  }
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int acknowledged = 0;
  int reachedNewer = 0;
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveForever(dir.path(), pipeFds[1]);
    }
    close(pipeFds[1]);
    // Wait for the child's first save so that every kill falls among saves however slow the
    // machine is, then let it run a random while longer.
    int first = 0;
    ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
        << "kill " << kill << ": the child never saved";
    ASSERT_EQ(first, acknowledged + 1) << "kill " << kill;
    acknowledged = first;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with " << WEXITSTATUS(status);
    for (int g; read(pipeFds[0], &g, sizeof g) == sizeof g;) acknowledged = g;
    close(pipeFds[0]);

    SavePackage package(dir.path());
    std::optional<std::vector<testrec::Car>> list = package.LoadList(kKey, serializer);
    ASSERT_TRUE(list) << "kill " << kill << "\n" << log.All();
    ASSERT_FALSE(list->empty());
    const int g = (*list)[0].id / 1000;
    // Acknowledged saves are durable; at most the one in progress went further.
    ASSERT_TRUE(g == acknowledged || g == acknowledged + 1)
        << "kill " << kill << ": generation " << g << ", acknowledged " << acknowledged;
    const std::string named = (*list)[0].bodyName;
    ASSERT_EQ(*list, Generation(g, named)) << "kill " << kill;
    if (g != acknowledged) ++reachedNewer;
    acknowledged = g;

    // The listed picture is whole and of the list's own generation.
    std::optional<Image> picture = package.LoadPicture(named);
    ASSERT_TRUE(picture) << "kill " << kill << "\n" << log.All();
    ASSERT_EQ(picture->rgba, PictureOf(g).rgba) << "kill " << kill;
    ASSERT_FALSE(log.Reported()) << log.All();
    // Killed before the list went in, the new picture is left over; after it, the old one.
    // The game removes such pictures at its next start; here the parent does.
    int unlisted = 0;
    for (const std::string& name : PicturesIn(dir.path()))
      if (name != named) {
        ++unlisted;
        ASSERT_TRUE(package.DeletePicture(name));
      }
    ASSERT_LE(unlisted, 1) << "kill " << kill;
  }
  RecordProperty("generations", acknowledged);
  RecordProperty("kills_mid_save_that_committed", reachedNewer);
}

}  // namespace
}  // namespace engine
