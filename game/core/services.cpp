/*
 * Keeps the run's folders and opens the stores kept in them, all in one Services record behind
 * S(). A folder left empty resolves to its default when asked for, and a store is opened on its
 * first request and then reused. SetDataDirectory drops the open stores, so references handed out
 * earlier end there. It also clears the pictures folder, so SetPicturesDirectory has to come after
 * it.
 */
#include "game/core/services.h"

#include <memory>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/platform/folders.h"

namespace game {

namespace {
struct Services {
  std::filesystem::path folder;  // empty until set or asked for: then the platform's
  std::unique_ptr<engine::SavePackage> saves;
  std::unique_ptr<engine::Preferences> preferences;
  std::unique_ptr<engine::PackageCache> cache;
  std::filesystem::path streaming;  // empty: beside the content
  std::filesystem::path pictures;   // empty: the data folder's "Pictures"
};
// Built on the first call, so it is ready whenever another static initialiser asks for it.
Services& S() {
  static Services services;
  return services;
}
}  // namespace

void SetDataDirectory(std::filesystem::path folder) {
  S().saves.reset();
  S().preferences.reset();
  S().cache.reset();
  S().folder = std::move(folder);
  S().pictures.clear();
}

void SetPicturesDirectory(std::filesystem::path folder) { S().pictures = std::move(folder); }

std::filesystem::path PicturesDirectory() {
  if (!S().pictures.empty()) return S().pictures;
  return DataDirectory() / "Pictures";
}

const std::filesystem::path& DataDirectory() {
  // An empty answer does not settle the matter: the next call asks the platform, and logs the
  // error, again.
  if (S().folder.empty()) S().folder = DefaultDataDirectory();
  return S().folder;
}

std::filesystem::path DefaultDataDirectory() {
  std::string error;
  std::filesystem::path folder = engine::Folders::UserData("ToyCarStudio", "ToyCarStudio", error);
  if (folder.empty()) engine::Log::Error("No data folder: " + error);
  return folder;
}

void SetStreamingAssetsFolder(std::filesystem::path folder) { S().streaming = std::move(folder); }

std::filesystem::path StreamingAssetsFolder() {
  if (!S().streaming.empty()) return S().streaming;
  return std::filesystem::path(engine::Resources::Root()) / "StreamingAssets";
}

std::string StreamingAssetsURL() {
  std::string folder = StreamingAssetsFolder().generic_string();
  // The result ends in a slash either way: "a/b" becomes "a/b/" and "a/b/" stays as it is.
  if (folder.empty() || folder.back() != '/') folder += "/";
  return folder;
}

engine::PackageCache& DownloadCache() {
  if (!S().cache) S().cache = std::make_unique<engine::PackageCache>(DataDirectory() / "PackageCache");
  return *S().cache;
}

engine::SavePackage& SaveStore() {
  if (!S().saves) S().saves = std::make_unique<engine::SavePackage>(DataDirectory());
  return *S().saves;
}

engine::Preferences& PreferenceStore() {
  if (!S().preferences) S().preferences = std::make_unique<engine::Preferences>(DataDirectory());
  return *S().preferences;
}

}  // namespace game
