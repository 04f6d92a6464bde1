// The run's shared downloader, polled once per frame by the engine so that
// results reach their callbacks on the main thread at the start of a frame.
#pragma once

#include "engine/core/engine.h"
#include "engine/net/web_download.h"

namespace engine {

class Downloads final : public Subsystem {
 public:
  // The current engine's downloader, added on first use.
  static WebDownloader& Get();
  // Requests of the current engine's downloader not yet delivered; 0 when it has none.
  static size_t Outstanding();

  void BeginFrame() override { m_downloader.Poll(); }

 private:
  WebDownloader m_downloader;
};

}  // namespace engine
