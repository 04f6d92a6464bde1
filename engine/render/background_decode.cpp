#include "engine/render/background_decode.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/image/png.h"
#include "engine/platform/background_work.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

struct Queued {
  std::filesystem::path path;
  size_t maxBytes = 0;
  std::weak_ptr<DecodedPicture> result;
};

struct Queue {
  std::mutex mutex;
  std::deque<Queued> waiting;  // guarded by mutex
  bool working = false;        // a job is on its way through `waiting`; guarded by mutex
};

// Never destroyed: the job may still run as the program ends.
Queue& TheQueue() {
  static auto* queue = new Queue;
  return *queue;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path, size_t maxBytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[64 * 1024];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (bytes.size() + got > maxBytes) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  if (!ok) return std::nullopt;
  return bytes;
}

void Decode(const Queued& item, DecodedPicture& out) {
  std::optional<Image> image = ReadPictureFile(item.path, item.maxBytes);
  if (!image) return;
  out.pixels = Texture::RowsFromBottom(*image);
  if (out.pixels.empty()) return;
  out.width = image->width;
  out.height = image->height;
}

// At the thread's normal priority: the main thread sleeps most of each frame and takes the
// core back as it wakes, while a lowered priority leaves the pictures waiting for seconds
// on a busy device.
void Work() {
  Queue& queue = TheQueue();
  for (;;) {
    Queued item;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.waiting.empty()) {
        queue.working = false;
        return;
      }
      item = std::move(queue.waiting.front());
      queue.waiting.pop_front();
    }
    std::shared_ptr<DecodedPicture> result = item.result.lock();
    if (!result) continue;
    Decode(item, *result);
    result->done.store(true, std::memory_order_release);
  }
}

}  // namespace

std::optional<Image> ReadPictureFile(const std::filesystem::path& path, size_t maxBytes) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return DecodePng(*bytes, Texture::kMaxSide);
}

std::shared_ptr<DecodedPicture> DecodeFileInBackground(std::filesystem::path path, size_t maxBytes) {
  auto result = std::make_shared<DecodedPicture>();
  Queue& queue = TheQueue();
  bool start = false;
  {
    std::lock_guard lock(queue.mutex);
    queue.waiting.push_back({std::move(path), maxBytes, result});
    start = !queue.working;
    queue.working = true;
  }
  if (start) BackgroundWork::Start("picture decode", Work);
  return result;
}

}  // namespace engine
