#include "engine/platform/background_work.h"

#include <SDL.h>

#include <atomic>
#include <memory>

namespace engine::BackgroundWork {

namespace {

std::atomic<int> g_running{0};

int RunJob(void* data) {
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
  (*job)();
  job.reset();  // whatever the job held goes before it counts as ended
  g_running.fetch_sub(1);
  return 0;
}

}  // namespace

void Start(const char* name, std::function<void()> job) {
  auto* owned = new std::function<void()>(std::move(job));
  g_running.fetch_add(1);
  SDL_Thread* thread = SDL_CreateThread(RunJob, name, owned);
  if (thread == nullptr) {
    RunJob(owned);
    return;
  }
  SDL_DetachThread(thread);
}

int Running() { return g_running.load(); }

}  // namespace engine::BackgroundWork
