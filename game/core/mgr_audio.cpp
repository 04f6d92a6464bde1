/*
 * Plays sounds by clip name and tidies up their sources afterwards. Play registers a source per
 * name in a table for the current scene, DontDestroyPlay does so in a second table for sounds that
 * outlive scene changes, and MultPlay registers nothing so that copies can overlap. Sounds that do
 * not loop are handed to RemoveWhenDone, which numbers each play and schedules a removal that acts
 * only if no newer play of that name has begun. The tables hold weak references, so an entry may
 * outlast its source and is checked before use.
 */
#include "game/core/mgr_audio.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "game/core/managers.h"
#include "game/core/mgr_resource.h"
#include "game/core/timed_calls.h"
#include "game/core/volumes.h"

namespace game {

using engine::AudioSource;
using engine::GameObject;

namespace {
engine::WeakRef<GameObject>& RootObject() {
  static engine::WeakRef<GameObject> root;
  return root;
}
}  // namespace

// Sound objects gather under this root. It is made again on demand once the old one has been
// destroyed.
engine::Transform* MgrAudio::AudioRoot() {
  if (!RootObject()) RootObject() = GameObject::Create("Audio Root");
  return &RootObject()->transform();
}

// Null means either no resource manager, no such resource, or a resource that is not an audio
// clip; callers then create no source.
std::shared_ptr<engine::AudioClip> MgrAudio::LoadClip(const std::string& clipName) const {
  std::shared_ptr<engine::AudioClip> clip;
  if (game::MgrResource* resources = Mgr::Resource())
    clip = std::dynamic_pointer_cast<engine::AudioClip>(resources->Load(clipName, ResourceRoot::AudioRoot));
  if (!clip) engine::Log::Warning("There is no this audio clip : " + clipName);
  return clip;
}

GameObject* MgrAudio::NewSoundObject(const std::string& clipName, bool underRoot) {
  GameObject* object = GameObject::Create("Audio:" + clipName);
  if (underRoot) object->transform().SetParent(AudioRoot(), false);
  return object;
}

void MgrAudio::Awake() { Volumes::Apply(); }

// The settings go in before Play, so the sound starts with the right clip, volume and pitch.
void MgrAudio::Start(AudioSource* source, std::shared_ptr<engine::AudioClip> clip, bool loop, float volume,
                     float pitch) {
  source->clip = std::move(clip);
  source->loop = loop;
  source->volume = volume;
  source->pitch = pitch;
  source->playOnAwake = false;
  source->Play();
}

// One source per name: while a registered one lives, the loop, volume and pitch arguments are
// ignored, and a call during playback changes nothing.
AudioSource* MgrAudio::Play(const std::string& clipName, bool loop, float volume, float pitch) {
  if (auto it = m_Audios.find(clipName); it != m_Audios.end()) {
    if (AudioSource* source = it->second.Get()) {
      // A registered sound keeps the settings it was registered with. Started again, it
      // plays to its end: the removal of its first play no longer counts.
      if (!source->isPlaying()) {
        source->Play();
        if (!source->loop && source->clip) RemoveWhenDone(clipName, source, source->clip->length(), false);
      }
      return source;
    }
    // The source was destroyed elsewhere; its stale entry gives way to a new one.
    m_Audios.erase(it);
  }
  auto clip = LoadClip(clipName);
  if (!clip) return nullptr;
  // The length is read now because the clip pointer is moved away below.
  const float length = static_cast<float>(clip->length());
  AudioSource* source = NewSoundObject(clipName, true)->AddComponent<AudioSource>();
  // Registration must come before RemoveWhenDone, which ignores a source that is not in the table.
  m_Audios[clipName] = source;
  Start(source, std::move(clip), loop, volume, pitch);
  if (!loop) RemoveWhenDone(clipName, source, length, false);
  return source;
}

AudioSource* MgrAudio::Play(GameObject* go, const std::string& clipName, bool loop, float volume, float pitch) {
  if (!go) return nullptr;
  auto clip = LoadClip(clipName);
  if (!clip) return nullptr;
  const float length = static_cast<float>(clip->length());
  // An existing source on the object is reused, so whatever it was playing gives way to the new
  // clip.
  AudioSource* source = go->GetComponent<AudioSource>();
  if (!source) source = go->AddComponent<AudioSource>();
  auto it = m_Audios.find(clipName);
  // A live source already registered under the name keeps its place. RemoveWhenDone then finds a
  // different source there and schedules nothing for this one.
  if (it == m_Audios.end() || !it->second) m_Audios[clipName] = source;
  Start(source, std::move(clip), loop, volume, pitch);
  // Only this play ends with its clip: a registered sound of the same name (a loop) plays on.
  if (!loop) RemoveWhenDone(clipName, source, length, false);
  return source;
}

AudioSource* MgrAudio::DontDestroyPlay(const std::string& clipName, bool loop, float volume, float pitch) {
  if (auto it = m_DontDestroyAudios.find(clipName); it != m_DontDestroyAudios.end()) {
    engine::Log::Info("cunzai");
    if (AudioSource* source = it->second.Get()) {
      if (!source->isPlaying()) {
        source->Play();
        if (!source->loop && source->clip) RemoveWhenDone(clipName, source, source->clip->length(), true);
      }
      return source;
    }
    m_DontDestroyAudios.erase(it);
  }
  auto clip = LoadClip(clipName);
  if (!clip) return nullptr;
  const float length = static_cast<float>(clip->length());
  // Made outside the audio root, since the root belongs to the scene and would take its children
  // with it.
  GameObject* object = NewSoundObject(clipName, false);
  AudioSource* source = object->AddComponent<AudioSource>();
  engine::CurrentEngine().DontDestroyOnLoad(object);
  m_DontDestroyAudios[clipName] = source;
  Start(source, std::move(clip), loop, volume, pitch);
  if (!loop) RemoveWhenDone(clipName, source, length, true);
  return source;
}

// Each call makes its own object, so the same clip can sound several times at once. Pause, Stop
// and IsPlaying look names up in the tables and do not reach these copies.
AudioSource* MgrAudio::MultPlay(const std::string& clipName, float volume, float pitch) {
  auto clip = LoadClip(clipName);
  if (!clip) return nullptr;
  const float length = static_cast<float>(clip->length());
  GameObject* object = NewSoundObject(clipName, true);
  AudioSource* source = object->AddComponent<AudioSource>();
  Start(source, std::move(clip), false, volume, pitch);
  // No table entry leads to this object, so its destruction is scheduled here.
  engine::Destroy(object, length);
  return source;
}

AudioSource* MgrAudio::RandomPlay(const std::vector<std::string>& clipNames, bool loop) {
  if (clipNames.empty()) return nullptr;
  const std::string& name = clipNames[engine::Random::Range(0, static_cast<int>(clipNames.size()))];
  // A loop goes through Play so that it can later be stopped by name; a single sound may overlap
  // itself.
  return loop ? Play(name, true, 1, 1) : MultPlay(name, 1, 1);
}

AudioSource* MgrAudio::GetAudio(const std::string& clipName) {
  auto it = m_Audios.find(clipName);
  if (it == m_Audios.end()) return nullptr;
  AudioSource* source = it->second.Get();
  // Looking a sound up also pauses it; the caller has to start it again to hear it.
  if (source) source->Pause();
  return source;
}

void MgrAudio::Pause(const std::string& clipName) {
  auto it = m_Audios.find(clipName);
  if (it != m_Audios.end())
    if (AudioSource* source = it->second.Get()) source->Pause();
}

// The source stays registered after stopping, so a later Play of the name can restart it.
void MgrAudio::Stop(const std::string& clipName) {
  auto it = m_Audios.find(clipName);
  if (it != m_Audios.end())
    if (AudioSource* source = it->second.Get()) source->Stop();
}

// A live source in the scene's table settles the answer; the persistent table is consulted only
// when there is none.
bool MgrAudio::IsPlaying(const std::string& clipName) const {
  if (auto it = m_Audios.find(clipName); it != m_Audios.end())
    if (AudioSource* source = it->second.Get()) return source->isPlaying();
  if (auto it = m_DontDestroyAudios.find(clipName); it != m_DontDestroyAudios.end())
    if (AudioSource* source = it->second.Get()) return source->isPlaying();
  return false;
}

void MgrAudio::DestroyAudio(const std::string& clipName, float delay, bool dontDestroyAudio) {
  game::TimedCalls* tool = Mgr::Tool();
  if (!tool) return;
  // The weak reference lets the delayed call do nothing if the manager has gone by then. The name
  // is looked up when the delay ends, so whatever is registered at that moment is removed.
  engine::WeakRef<MgrAudio> self = this;
  tool->YieldMethod(delay, [self, clipName, dontDestroyAudio] {
    if (MgrAudio* audio = self.Get()) audio->RemoveNow(clipName, dontDestroyAudio);
  });
}

void MgrAudio::RemoveWhenDone(const std::string& clipName, AudioSource* source, double length,
                              bool dontDestroyAudio) {
  auto& table = dontDestroyAudio ? m_DontDestroyAudios : m_Audios;
  auto it = table.find(clipName);
  if (it == table.end() || it->second.Get() != source) return;  // not the registered sound
  // If play 7 is restarted as play 8, the timer of 7 finds 8 recorded and leaves the sound alone;
  // the timer of 8 removes it. One counter serves both tables.
  const uint64_t play = ++m_PlayCount;
  (dontDestroyAudio ? m_LastDontDestroyPlay : m_LastPlay)[clipName] = play;
  if (dontDestroyAudio) {
    // A persistent sound outlives scene changes, whose clean-up cancels the timed calls'
    // delayed calls: its removal waits on the manager itself.
    StartSequence(IE_RemoveWhenDone(clipName, play, static_cast<float>(length)));
    return;
  }
  game::TimedCalls* tool = Mgr::Tool();
  if (!tool) return;
  engine::WeakRef<MgrAudio> self = this;
  tool->YieldMethod(static_cast<float>(length), [self, clipName, play] {
    if (MgrAudio* audio = self.Get()) audio->RemoveIfLatest(clipName, play, false);
  });
}

// The name is taken by value because the sequence resumes after the caller's string may be gone.
engine::Sequence MgrAudio::IE_RemoveWhenDone(std::string clipName, uint64_t play, float length) {
  co_await engine::WaitSeconds{length};
  RemoveIfLatest(clipName, play, true);
}

void MgrAudio::RemoveIfLatest(const std::string& clipName, uint64_t play, bool dontDestroyAudio) {
  auto& plays = dontDestroyAudio ? m_LastDontDestroyPlay : m_LastPlay;
  auto it = plays.find(clipName);
  if (it == plays.end() || it->second != play) return;
  // The record goes with the sound, so the map of last plays does not keep names that have
  // finished.
  plays.erase(it);
  RemoveNow(clipName, dontDestroyAudio);
}

void MgrAudio::RemoveNow(const std::string& clipName, bool dontDestroyAudio) {
  auto& table = dontDestroyAudio ? m_DontDestroyAudios : m_Audios;
  auto it = table.find(clipName);
  if (it == table.end()) return;
  if (AudioSource* source = it->second.Get()) {
    GameObject* object = source->gameObject();
    // A sound object of this manager goes whole; a caller's object keeps everything but the source.
    if (object->name().rfind("Audio:", 0) == 0)
      engine::Destroy(object);
    else
      engine::Destroy(source);
  }
  // The entry goes even when the source was already destroyed.
  table.erase(it);
}

// Both tables are exposed as entry counts, which include entries whose source has gone but which
// have not yet been erased.
void RegisterMgrAudio(engine::Registry& r) {
  r.Register<MgrAudio>("MgrAudio")
      .State("m_Audios", [](const MgrAudio& a) { return static_cast<int>(a.m_Audios.size()); })
      .State("m_DontDestroyAudios", [](const MgrAudio& a) { return static_cast<int>(a.m_DontDestroyAudios.size()); });
}

}  // namespace game
