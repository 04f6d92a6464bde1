/*
 * Holds the list of playing sources, moves them on by unscaled frame time and opens the mixer when
 * asked to. A source enters the list through Track when it plays and leaves through Untrack when
 * it stops; the list does not own it. Get creates the system on first need, while Find only looks
 * it up.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: the audio system cannot start (") + SDL_GetError() + ")");
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No sound: the sound device cannot be opened (") + Mix_GetError() + ")");
    // Undoes the init above. m_device stays false, so the destructor has nothing to close and
    // sources run on without sound.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have been opened with other values than those requested; clips are converted to
  // what is reported here.
  Mix_QuerySpec(&frequency, &format, &channels);
  m_format = {frequency, format, channels};
  m_channelCount = Mix_AllocateChannels(kInitialChannels);
  m_device = true;
}

AudioSystem::~AudioSystem() {
  // Scenes, and with them every source, are gone before the subsystems.
  if (!m_device) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem& AudioSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<AudioSystem>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<AudioSystem>(!engine.headless));
}

AudioSystem* AudioSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AudioSystem>() : nullptr;
}

int AudioSystem::playingCount() const {
  return static_cast<int>(std::count_if(m_sources.begin(), m_sources.end(), [](AudioSource* s) { return s != nullptr; }));
}

void AudioSystem::BeginFrame() {
  double dt = Engine::Current().time.unscaledDeltaTime;
  m_inPass = true;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    AudioSource* s = m_sources[i];
    if (!s) continue;
    s->Advance(dt);
    // Advance may have ended the sound and emptied this slot through Untrack, so the slot is read
    // again.
    if (m_sources[i]) s->SyncDevice(*this);
  }
  m_inPass = false;
  std::erase(m_sources, nullptr);
}

void AudioSystem::Track(AudioSource& source) {
  if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
  auto it = std::find(m_sources.begin(), m_sources.end(), &source);
  if (it == m_sources.end()) return;
  // Erasing during the pass would shift the later sources down and make the loop skip one;
  // BeginFrame removes the empty slots afterwards.
  if (m_inPass)
    *it = nullptr;
  else
    m_sources.erase(it);
}

bool AudioSystem::GrowChannels() {
  if (!m_device || m_channelCount >= kMaxChannels) return false;
  // Doubles from 16 to 32, 64, 128 and 256, after which the call reports false.
  m_channelCount = Mix_AllocateChannels(std::min(kMaxChannels, m_channelCount * 2));
  return true;
}

}  // namespace engine
