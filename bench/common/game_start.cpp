/*
 * Brings the game into a known state before a scene is loaded and hands the caller ownership of
 * the engine; a second helper strips the finish lines from a loaded scene.
 */
#include "bench/common/game_start.h"

#include <filesystem>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "game/core/managers.h"
#include "game/core/services.h"
#include "game/drive/finish_line.h"
#include "game/records/car_data.h"
#include "game/records/mgr_data.h"
#include "game/register.h"

namespace bench {

std::unique_ptr<engine::Engine> StartGame(const char* contentRoot, const char* dataDir) {
  game::RegisterComponents();
  engine::Content::RegisterTemplateKind();
  engine::Log::SetEcho(false);
  // Deletes the folder with everything in it, so it must hold nothing worth keeping; a missing
  // folder is no error.
  std::filesystem::remove_all(dataDir);
  game::SetDataDirectory(dataDir);
  engine::Screen::SetSize(1280, 720);
  auto engine = std::make_unique<engine::Engine>();
  engine->headless = true;
  engine::Resources::SetRoot(contentRoot);
  game::Mgr::Data()->car_ = std::make_shared<game::CarData>(0);
  return engine;
}

void RemoveFinishes(engine::Engine& engine) {
  // Gathered first, destroyed afterwards, so no component goes while the objects are still being
  // walked.
  std::vector<game::FinishLine*> finishes;
  engine.ForEachObject([&](engine::GameObject* o) {
    if (auto* finish = o->GetComponent<game::FinishLine>()) finishes.push_back(finish);
  });
  for (game::FinishLine* finish : finishes) engine.DestroyImmediate(finish);
}

}  // namespace bench
