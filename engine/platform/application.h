// Services of the system the game runs on: which platform, which language, the
// frame rate it asks for, quitting, and opening addresses in the system.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/language.h"

namespace engine {

enum class RuntimePlatform { Android, IPhone, Desktop };

// From SDL_GetPlatform()'s name ("Android", "iOS", "Linux", ...).
RuntimePlatform PlatformFromName(std::string_view sdlPlatform);

namespace Application {

RuntimePlatform platform();

// The system's language, or the one given by SetLanguageOverride (--lang).
SystemLanguage systemLanguage();
// "" goes back to the system's.
void SetLanguageOverride(std::string tag);

// Frames per second the window run aims at; -1 for the platform's default.
int targetFrameRate();
void SetTargetFrameRate(int fps);

// Ends the run after the current frame; a run that cannot go on gives a non-zero code.
void Quit(int exitCode = 0);

// Opens an address through the system, when the allow-list accepts it (see url_policy.h).
// Refused addresses are logged and return false. A headless run opens nothing: it logs
// "open-url ADDRESS" instead, so that scripts and tests can see what would have opened.
bool OpenURL(std::string_view url);

// Whether the device has a network connection. Desktop has no cheap answer, so it says yes
// and the downloads find out whether a server answers; an offline run (--offline) says no.
bool internetReachable();
void SetOffline(bool offline);

// Who opens accepted addresses; SDL_OpenURL unless replaced (tests use UrlRecorder).
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);  // null restores SDL_OpenURL

}  // namespace Application

// Replaces the system opener while it lives and keeps the addresses it was given.
class UrlRecorder final {
 public:
  UrlRecorder();
  ~UrlRecorder();
  UrlRecorder(const UrlRecorder&) = delete;
  UrlRecorder& operator=(const UrlRecorder&) = delete;
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  std::vector<std::string> m_opened;
};

}  // namespace engine
