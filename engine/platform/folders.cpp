/*
 * Finds the system's folders for shipped content, private data and pictures, with the choice
 * between platforms made at compile time. Nothing is cached, so each call asks SDL or the
 * environment again. Paths that SDL allocates are copied before they are freed.
 */
#include "engine/platform/folders.h"

#include <SDL.h>

#include <cstdlib>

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
  // SDL ends the base path with a separator, so "content" is appended without one.
  if (char* base = SDL_GetBasePath()) {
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
  // SDL keeps ownership of this string, unlike the one from SDL_GetPrefPath below, which must be
  // freed.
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

std::filesystem::path UserPictures() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return {};
#else
  std::error_code ec;
  // A value that names no existing folder is passed over, and the home folder is tried next.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && *xdg != '\0')
    if (std::filesystem::is_directory(xdg, ec)) return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') home = std::getenv("USERPROFILE");
  if (home == nullptr || *home == '\0') return {};
  const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
  // The error_code form reports a failed lookup as false instead of throwing.
  return std::filesystem::is_directory(pictures, ec) ? pictures : std::filesystem::path();
#endif
}

}  // namespace engine::Folders
