// Picture files read and decoded off the main thread, for a scene that shows many saved
// pictures at once (the garage's cars): one background job works through them in turn, so
// that on a phone's one busy core the main thread shares it with that one thread only, and
// it runs as long as anything waits (BackgroundWork::Running() counts it).
//
// The job touches no engine object: it reads the file, decodes it and turns its rows into a
// texture's order; the main thread polls `done` and adopts the pixels without a copy. Only a
// damaged picture makes the decoder log a warning, as the prefetch's decoders do.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/geometry.h"

namespace engine {

struct DecodedPicture {
  // Written by the job before it sets `done`; read by the main thread only after.
  int width = 0, height = 0;
  std::vector<Color32> pixels;  // rows from the bottom; empty when the file is missing, too long or no picture
  std::atomic<bool> done{false};
};

// The picture of a PNG file, read and decoded on the calling thread: nullopt when the file
// is missing, longer than maxBytes or no picture.
std::optional<Image> ReadPictureFile(const std::filesystem::path& path, size_t maxBytes);

// Queues the PNG file at `path` (at most maxBytes long, sides of at most Texture::kMaxSide).
// A picture whose result nobody holds any more by its turn is skipped.
std::shared_ptr<DecodedPicture> DecodeFileInBackground(std::filesystem::path path, size_t maxBytes);

}  // namespace engine
