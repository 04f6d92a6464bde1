/*
 * Asks SDL for the content and private data folders, with a separate branch for Android, and
 * copies each path into its own string or path object before SDL's memory is freed.
 */
#include "engine/platform/folders.h"

#include <SDL.h>

namespace engine::Folders {

namespace {

std::string SdlError(const char* fallback) {
  const char* error = SDL_GetError();
  return error != nullptr && *error != '\0' ? error : fallback;
}

}  // namespace

std::string ShippedContent() {
#ifdef __ANDROID__
  return "content";
#else
  std::string folder = "content";
  if (char* base = SDL_GetBasePath()) {
    // SDL's base path ends with a separator, so the name is appended directly.
    folder = std::string(base) + "content";
    SDL_free(base);
  }
  return folder;
#endif
}

std::filesystem::path UserData(const char* organisation, const char* app, std::string& error) {
#ifdef __ANDROID__
  (void)organisation;
  (void)app;
  // This string stays SDL's and is not freed, unlike the one from SDL_GetPrefPath below.
  const char* internal = SDL_AndroidGetInternalStoragePath();
  if (internal == nullptr) {
    error = "the app's internal storage is not available: " + SdlError("no reason given");
    return {};
  }
  return internal;
#else
  char* pref = SDL_GetPrefPath(organisation, app);
  if (pref == nullptr) {
    error = "the system gives no folder for the game's own files: " + SdlError("no reason given");
    return {};
  }
  std::filesystem::path folder = pref;
  SDL_free(pref);
  return folder;
#endif
}

}  // namespace engine::Folders
