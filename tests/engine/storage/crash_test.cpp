// A child process saves the car list and a picture in a loop and is killed with SIGKILL at
// random moments after its first save. After every kill the list must load as the last one saved or the one
// being saved, never empty or broken, and the picture must decode as one of them too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/storage/save_package.h"
#include "tests/engine/storage/car_like_record.h"
#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

constexpr const char* kKey = "CarDatas";
constexpr const char* kPicture = "Body20240101120000.png";

// Generation g: between 1 and 27 cars, every value derived from g.
std::vector<testrec::Car> Generation(int g) { return testrec::MakeCars(1 + g % 27, 20, g); }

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
  for (;;) {
    ++g;
    // The picture first, then the list, as the game saves a car.
    if (!package.SavePicture(kPicture, PictureOf(g))) _exit(3);
    if (!package.SaveList(kKey, Generation(g), serializer)) _exit(4);
    if (write(ackFd, &g, sizeof g) != sizeof g) _exit(5);
  }
}

TEST(CrashConsistency, KilledSaverLeavesOldOrNewList) {
  testrec::TempDir dir;
  testrec::LogCapture log;  // the child's log stays quiet too
  testrec::CarSerializer serializer;
  {
    SavePackage package(dir.path());
    ASSERT_TRUE(package.SavePicture(kPicture, PictureOf(0)));
    ASSERT_TRUE(package.SaveList(kKey, Generation(0), serializer));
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
    ASSERT_EQ(*list, Generation(g)) << "kill " << kill;
    if (g != acknowledged) ++reachedNewer;
    acknowledged = g;

    // The picture is written before the list, so it is of the list's generation or the next.
    std::optional<Image> picture = package.LoadPicture(kPicture);
    ASSERT_TRUE(picture) << "kill " << kill << "\n" << log.All();
    const bool same = picture->rgba == PictureOf(g).rgba;
    ASSERT_TRUE(same || picture->rgba == PictureOf(g + 1).rgba) << "kill " << kill;
    ASSERT_FALSE(log.Reported()) << log.All();
  }
  RecordProperty("generations", acknowledged);
  RecordProperty("kills_mid_save_that_committed", reachedNewer);
}

}  // namespace
}  // namespace engine
