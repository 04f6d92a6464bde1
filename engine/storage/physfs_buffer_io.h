// A read-only PhysicsFS stream over bytes in memory. PhysicsFS's own memory mount leaks
// its stream objects in the version we ship with, so packages use this one instead.
#pragma once

#include <physfs.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The stream and its duplicates share the bytes; PhysicsFS destroys each through its
// destroy callback. Destroy it yourself only if mounting failed.
PHYSFS_Io* CreateBufferIo(std::shared_ptr<const std::vector<uint8_t>> bytes);

}  // namespace engine
