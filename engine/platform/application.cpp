/*
 * Answers questions about the running system and passes requests on to SDL or the current engine.
 * The language override, the opener and the offline flag are process-wide variables, while the
 * frame rate and a quit request go to the current engine and are dropped when there is none. An
 * address must pass the allow-list before the installed opener, the headless log or SDL gets it.
 */
#include "engine/platform/application.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/url_policy.h"

namespace engine {

RuntimePlatform PlatformFromName(std::string_view sdlPlatform) {
  if (sdlPlatform == "Android") return RuntimePlatform::Android;
  if (sdlPlatform == "iOS") return RuntimePlatform::IPhone;
  return RuntimePlatform::Desktop;
}

namespace Application {

namespace {
std::string g_languageOverride;
UrlOpener g_opener;
bool g_offline = false;
}  // namespace

RuntimePlatform platform() { return PlatformFromName(SDL_GetPlatform()); }

SystemLanguage systemLanguage() {
  if (!g_languageOverride.empty()) return LanguageFromTag(g_languageOverride);
  return DetectSystemLanguage();
}

void SetLanguageOverride(std::string tag) { g_languageOverride = std::move(tag); }

// The rate lives with the engine's time, so that a new run starts from the default.
int targetFrameRate() { return Engine::HasCurrent() ? Engine::Current().time.targetFrameRate : -1; }

void SetTargetFrameRate(int fps) {
  // Zero and negative rates are stored as -1, the platform's default.
  if (Engine::HasCurrent()) Engine::Current().time.targetFrameRate = fps > 0 ? fps : -1;
}

void Quit(int exitCode) {
  if (Engine::HasCurrent()) Engine::Current().RequestQuit(exitCode);
}

bool OpenURL(std::string_view url) {
  std::string address(url);
  if (!IsOpenableUrl(url)) {
    // An address of 81 characters or more is cut to 77 plus three dots, so at most 80 reach the
    // log. Control characters become '?' below, so a line break cannot split the message.
    std::string shown = address.size() > 80 ? address.substr(0, 77) + "..." : address;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    Log::Warning("Refused to open the address \"" + shown + "\": not a web or store page.");
    return false;
  }
  // Comes before the headless check, so a recorder also receives addresses in a headless run.
  if (g_opener) return g_opener(address);
  if (Engine::HasCurrent() && Engine::Current().headless) {
    Log::Info("open-url " + address);
    return true;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning("The system could not open \"" + address + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

void SetUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

bool internetReachable() { return !g_offline; }
void SetOffline(bool offline) { g_offline = offline; }

}  // namespace Application

UrlRecorder::UrlRecorder() {
  Application::SetUrlOpener([this](const std::string& url) {
    m_opened.push_back(url);
    return true;
  });
}

// The opener captured `this`, so it has to go before the recorder does.
UrlRecorder::~UrlRecorder() { Application::SetUrlOpener(nullptr); }

}  // namespace engine
