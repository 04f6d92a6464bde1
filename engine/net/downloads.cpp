/*
 * Looks up the current engine's shared downloader and hands the engine a new one when none is
 * registered.
 */
#include "engine/net/downloads.h"

namespace engine {

WebDownloader& Downloads::Get() {
  Engine& engine = Engine::Current();
  Downloads* downloads = engine.GetSubsystem<Downloads>();
  if (!downloads) downloads = engine.AddSubsystem(std::make_unique<Downloads>());
  return downloads->m_downloader;
}

}  // namespace engine
