#include "game/core/services.h"

#include <memory>

namespace game {

namespace {
struct Services {
  std::filesystem::path folder = "toycar-data";
  std::unique_ptr<engine::SavePackage> saves;
  std::unique_ptr<engine::Preferences> preferences;
};
Services& S() {
  static Services services;
  return services;
}
}  // namespace

void SetDataDirectory(std::filesystem::path folder) {
  S().saves.reset();
  S().preferences.reset();
  S().folder = std::move(folder);
}

const std::filesystem::path& DataDirectory() { return S().folder; }

engine::SavePackage& SaveStore() {
  if (!S().saves) S().saves = std::make_unique<engine::SavePackage>(S().folder);
  return *S().saves;
}

engine::Preferences& PreferenceStore() {
  if (!S().preferences) S().preferences = std::make_unique<engine::Preferences>(S().folder);
  return *S().preferences;
}

}  // namespace game
