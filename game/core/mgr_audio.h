// Every sound of the game, by clip name ("Audios/" + name): registered sounds (one
// per name, stoppable by name), overlapping one-shots that clean themselves up, and
// persistent sounds that survive scene changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace engine {
class Registry;
}

namespace game {

class MgrAudio final : public engine::Behaviour {
 public:
  // Parent of the registered and overlapping sound objects: "Audio Root" in the
  // current scene, made when absent, so it goes with the scene.
  static engine::Transform* AudioRoot();

  std::map<std::string, engine::WeakRef<engine::AudioSource>> m_Audios;
  std::map<std::string, engine::WeakRef<engine::AudioSource>> m_DontDestroyAudios;

  engine::AudioSource* Play(const std::string& clipName, bool loop = false, float volume = 1, float pitch = 1);
  engine::AudioSource* Play(const std::string& clipName, float volume) { return Play(clipName, false, volume, 1); }
  engine::AudioSource* Play(engine::GameObject* go, const std::string& clipName, bool loop = false, float volume = 1,
                            float pitch = 1);
  engine::AudioSource* Play(engine::GameObject* go, const std::string& clipName, float volume) {
    return Play(go, clipName, false, volume, 1);
  }
  engine::AudioSource* DontDestroyPlay(const std::string& clipName, bool loop = true, float volume = 1, float pitch = 1);
  engine::AudioSource* MultPlay(const std::string& clipName, float volume = 1, float pitch = 1);
  engine::AudioSource* RandomPlay(const std::vector<std::string>& clipNames, bool loop = false);

  // The registered source of that name (paused, as callers expect), or null.
  engine::AudioSource* GetAudio(const std::string& clipName);
  void Pause(const std::string& clipName);
  void Stop(const std::string& clipName);
  // The registered, or else the persistent, sound of that name is playing.
  bool IsPlaying(const std::string& clipName) const;
  // After `delay`, destroys and unregisters the sound of that name.
  void DestroyAudio(const std::string& clipName, float delay = 0, bool dontDestroyAudio = false);
  // Forgets every registered sound; nothing is stopped.
  void Clear() { m_Audios.clear(); }

  // The grown-ups' volumes from the preference store.
  void Awake() override;

 private:
  std::shared_ptr<engine::AudioClip> LoadClip(const std::string& clipName) const;
  static engine::GameObject* NewSoundObject(const std::string& clipName, bool underRoot);
  static void Start(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip, bool loop, float volume,
                    float pitch);
  void RemoveNow(const std::string& clipName, bool dontDestroyAudio);
  // Removes the registered sound when this play of `source` ends, unless it has been
  // played again since or the name has been registered anew; a source that is not the one
  // registered under the name (a one-shot on an object) removes nothing.
  void RemoveWhenDone(const std::string& clipName, engine::AudioSource* source, double length, bool dontDestroyAudio);
  engine::Sequence IE_RemoveWhenDone(std::string clipName, uint64_t play, float length);
  void RemoveIfLatest(const std::string& clipName, uint64_t play, bool dontDestroyAudio);

  // The latest timed play of each name, by play number.
  uint64_t m_PlayCount = 0;
  std::map<std::string, uint64_t> m_LastPlay;
  std::map<std::string, uint64_t> m_LastDontDestroyPlay;
};

void RegisterMgrAudio(engine::Registry& r);

}  // namespace game
