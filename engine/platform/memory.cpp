#include "engine/platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::Memory {

namespace {
// Above this a block is mapped on its own: a 256x256 picture and more, never the many
// small objects of a scene.
constexpr int kLargeBlockBytes = 256 * 1024;
}  // namespace

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  // Setting the threshold also turns off its growth on free.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace engine::Memory
