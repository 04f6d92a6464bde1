#include "engine/platform/background_work.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::BackgroundWork {

namespace {

struct Job {
  std::function<void()> work;
  std::atomic<bool> ended{false};
};

// Threads are joined, never detached: SDL 2's detach can read the thread's record after a
// thread that ends at that moment has freed it. An ended thread is joined by the next
// start (or count), so a finished job leaves neither a thread nor its record behind.
struct Worker {
  SDL_Thread* thread;
  std::shared_ptr<Job> job;
};

std::atomic<int> g_running{0};
std::mutex g_mutex;
// Guarded by g_mutex. Never destroyed: a thread may still run as the program ends.
std::vector<Worker>& Workers() {
  static auto* workers = new std::vector<Worker>;
  return *workers;
}

int RunJob(void* data) {
  std::shared_ptr<Job> job = *static_cast<std::shared_ptr<Job>*>(data);
  delete static_cast<std::shared_ptr<Job>*>(data);
  job->work();
  job->work = nullptr;  // whatever the job held goes before it counts as ended
  g_running.fetch_sub(1);
  job->ended.store(true, std::memory_order_release);
  return 0;
}

void JoinEnded() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::erase_if(Workers(), [](const Worker& w) {
    if (!w.job->ended.load(std::memory_order_acquire)) return false;
    SDL_WaitThread(w.thread, nullptr);  // the thread is past its work: this returns at once
    return true;
  });
}

}  // namespace

void Start(const char* name, std::function<void()> job) {
  JoinEnded();
  auto owned = std::make_shared<Job>();
  owned->work = std::move(job);
  g_running.fetch_add(1);
  auto* handed = new std::shared_ptr<Job>(owned);  // the thread's own hold, freed as it starts
  SDL_Thread* thread = SDL_CreateThread(RunJob, name, handed);
  if (thread == nullptr) {
    RunJob(handed);
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  Workers().push_back({thread, std::move(owned)});
}

int Running() {
  JoinEnded();
  return g_running.load();
}

}  // namespace engine::BackgroundWork
