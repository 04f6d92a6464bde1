// Jobs on worker threads of their own, for long file reads that must not hold up a frame.
// The threads are SDL's: on Android only a thread that SDL knows may read the application
// package (SDL ties it to the Java machine), and SDL frees its per-thread state (the error
// text of a failed open, say) when such a thread ends. A job touches no engine object and
// logs nothing; it leaves its outcome where the main thread polls for it.
#pragma once

#include <functional>

namespace engine::BackgroundWork {

// Runs `job` on a new thread, joined once it has ended. When the system gives no thread, the job runs at
// once on the calling thread instead, so that it is never lost.
void Start(const char* name, std::function<void()> job);

// Jobs started and not yet ended.
int Running();

}  // namespace engine::BackgroundWork
