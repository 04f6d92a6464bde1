// Progress of something that takes frames: a background scene load, an asset
// package read. Shared between the engine, which advances it, and its callers.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/sequence.h"

namespace engine {

struct AsyncOperation {
  float progress = 0;               // 0..1; a held-back scene load stops at 0.9
  bool isDone = false;
  bool allowSceneActivation = true; // false holds a finished scene load back at 0.9
  bool failed = false;
  std::function<void(AsyncOperation&)> completed;  // called once, on the main thread
};

// Waits until the operation is done: co_await WaitDone(op);
inline WaitUntil WaitDone(std::shared_ptr<AsyncOperation> op) {
  return Until([op] { return !op || op->isDone; });
}

}  // namespace engine
