/*
 * Implements the PhysicsFS stream callbacks over a shared, constant byte vector. CreateBufferIo
 * fills in the callback table and hangs a BufferState on its opaque pointer, from which the
 * callbacks get the bytes and their position. Each stream has its own position.
 */
#include "engine/storage/physfs_buffer_io.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// position never exceeds the size: Read clamps to what is left and Seek refuses more, so the
// subtraction in Read cannot wrap.
struct BufferState {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  uint64_t position = 0;
};

BufferState& State(PHYSFS_Io* io) { return *static_cast<BufferState*>(io->opaque); }

PHYSFS_sint64 Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
  BufferState& s = State(io);
  const uint64_t left = s.bytes->size() - s.position;
  const uint64_t n = std::min<uint64_t>(left, length);
  if (n > 0) std::memcpy(buffer, s.bytes->data() + s.position, n);
  s.position += n;
  return static_cast<PHYSFS_sint64>(n);
}

PHYSFS_sint64 Write(PHYSFS_Io*, const void*, PHYSFS_uint64) {
  PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
  return -1;
}

int Seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
  BufferState& s = State(io);
  // Seeking exactly to the end is allowed: with 10 bytes, offset 10 works and the next read
  // returns 0, while 11 fails.
  if (offset > s.bytes->size()) {
    PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
    return 0;
  }
  s.position = offset;
  return 1;
}

PHYSFS_sint64 Tell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(State(io).position); }

PHYSFS_sint64 Length(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(State(io).bytes->size()); }

// The copy shares the bytes but starts at position 0, not at the original's position.
PHYSFS_Io* Duplicate(PHYSFS_Io* io) { return CreateBufferIo(State(io).bytes); }

int Flush(PHYSFS_Io*) { return 1; }

void Destroy(PHYSFS_Io* io) {
  delete static_cast<BufferState*>(io->opaque);
  delete io;
}

}  // namespace

PHYSFS_Io* CreateBufferIo(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  auto* io = new PHYSFS_Io{};
  io->version = 0;
  io->opaque = new BufferState{std::move(bytes), 0};
  io->read = Read;
  io->write = Write;
  io->seek = Seek;
  io->tell = Tell;
  io->length = Length;
  io->duplicate = Duplicate;
  io->flush = Flush;
  io->destroy = Destroy;
  return io;
}

}  // namespace engine
