// The folders the system gives the game: where its content was shipped, and where it may
// keep its private data (saved cars, pictures, preferences, the package cache).
#pragma once

#include <filesystem>
#include <string>

namespace engine::Folders {

// The content shipped with the program. On Android the relative "content", which SDL's file
// streams open inside the application package's assets; elsewhere "content" beside the
// program (inside the app bundle on iOS), or the relative "content" when SDL cannot tell
// where the program is.
std::string ShippedContent();

// The private data folder: the app's internal storage on Android, SDL's per-user preference
// folder for `organisation`/`app` elsewhere (made when missing). Empty, with `error` set,
// when the system gives none.
std::filesystem::path UserData(const char* organisation, const char* app, std::string& error);

// The user's own pictures folder on the desktop ($XDG_PICTURES_DIR, else ~/Pictures), when it
// exists; empty on Android and iOS, where pictures leave the game through the system's own
// save and share pickers instead, and wherever there is none.
std::filesystem::path UserPictures();

}  // namespace engine::Folders
