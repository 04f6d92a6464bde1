/*
 * Adds the downloader's subsystem to the current engine when it is first asked for; counting
 * outstanding requests only looks for it and never adds one.
 */
#include "engine/net/downloads.h"

namespace engine {

WebDownloader& Downloads::Get() {
  Engine& engine = Engine::Current();
  Downloads* downloads = engine.GetSubsystem<Downloads>();
  if (!downloads) downloads = engine.AddSubsystem(std::make_unique<Downloads>());
  return downloads->m_downloader;
}

size_t Downloads::Outstanding() {
  if (!Engine::HasCurrent()) return 0;
  Downloads* downloads = Engine::Current().GetSubsystem<Downloads>();
  return downloads ? downloads->m_downloader.Outstanding() : 0;
}

}  // namespace engine
