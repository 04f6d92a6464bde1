/*
 * Keeps a play position in clip seconds that moves with frame time, and mirrors it onto a mixer
 * channel when a device is open. Play sets the state, registers with the AudioSystem and calls
 * StartChannel; from then on Advance moves the position and wraps or ends the sound, while
 * SyncDevice carries field changes to the channel. StartChannel begins wherever the position
 * stands, so a seek or a new pitch simply restarts the channel. The device reads straight from the
 * clip's copy or from m_chunk, so StopChannel must come before either is replaced or released.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// The mixer reads samples straight out of the clip's converted copy; a looping
// sound that starts part-way owns a rotated copy instead, so every loop after
// the first runs over the whole clip without a seam.
struct AudioSource::ChunkView {
  Mix_Chunk chunk{};
  std::vector<uint8_t> rotated;
};

AudioSource::AudioSource() : m_chunk(std::make_unique<ChunkView>()) {}

AudioSource::~AudioSource() { StopChannel(); }

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\" has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + gameObject()->name() + "\" is disabled and cannot play");
    return;
  }
  StopChannel();
  m_playingClip = clip;
  m_playing = true;
  m_paused = false;
  // The clip may have been exchanged since SetTime stored the start, so it is limited again to the
  // length of the clip that plays now.
  m_position = m_pendingStart >= 0 ? std::min(m_pendingStart, clip->length()) : 0;
  m_pendingStart = -1;
  m_startFrame = Engine::HasCurrent() ? Engine::Current().time.frameCount : -1;
  AudioSystem& system = AudioSystem::Get();
  system.Track(*this);
  StartChannel(system);
}

void AudioSource::Stop() {
  StopChannel();
  m_playing = false;
  m_paused = false;
  m_position = 0;
  m_pendingStart = -1;
  m_playingClip.reset();
  // Find, unlike Get, creates no system, so stopping a source that never played does not open a
  // device.
  if (auto* system = AudioSystem::Find()) system->Untrack(*this);
}

void AudioSource::Pause() {
  if (!m_playing || m_paused) return;
  m_paused = true;
  if (m_channel >= 0 && Mix_GetChunk(m_channel) == &m_chunk->chunk) Mix_Pause(m_channel);
}

void AudioSource::UnPause() {
  if (!m_playing || !m_paused) return;
  m_paused = false;
  if (m_channel >= 0 && Mix_GetChunk(m_channel) == &m_chunk->chunk) Mix_Resume(m_channel);
}

void AudioSource::SetTime(float seconds) {
  double length = m_playing && m_playingClip ? m_playingClip->length() : (clip ? clip->length() : 0);
  double t = std::clamp(static_cast<double>(seconds), 0.0, length);
  if (!m_playing) {
    m_pendingStart = t;
    return;
  }
  m_position = t;
  // The restart also holds for a paused source: StartChannel pauses the new channel again, and
  // UnPause goes on from the new position.
  if (auto* system = AudioSystem::Find()) StartChannel(*system);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (auto* system = AudioSystem::Find()) SyncDevice(*system);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (auto* system = AudioSystem::Find()) SyncDevice(*system);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (m_playing) Stop();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Advance(double realSeconds) {
  if (!m_playing || m_paused || !m_playingClip) return;
  if (Engine::HasCurrent() && Engine::Current().time.frameCount == m_startFrame) return;
  double length = m_playingClip->length();
  // Effective rounds the pitch to the step the device plays, so position and sound agree: at pitch
  // 1.26 a clip of 2 s runs at 1.25 and ends after 1.6 s.
  m_position += realSeconds * Effective(pitch);
  // A float frame time summed up may fall short of the clip by a rounding error.
  if (m_position < length - 1e-6) return;
  if (loop && length > 0) {
    // A loop of 2 s that has reached 2.3 s goes on at 0.3 s. A remainder within a millionth of a
    // second of the end counts as the start.
    m_position = std::fmod(m_position, length);
    if (m_position > length - 1e-6) m_position = 0;
    return;
  }
  Stop();
}

float AudioSource::heardVolume() const {
  if (mute) return 0.0f;
  const AudioSystem* system = AudioSystem::Find();
  const float group = system ? (music ? system->musicVolume : system->soundVolume) : 1.0f;
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(group, 0.0f, 1.0f);
}

void AudioSource::SyncDevice(AudioSystem& system) {
  if (!system.hasDevice() || !m_playing) return;
  // Pitch selects another converted copy and loop another repeat count, both handed over when a
  // channel starts, so changing either needs a restart. Volume can be set on the running channel.
  if (PitchStep(pitch) != m_appliedPitchStep || loop != m_appliedLoop) {
    StartChannel(system);
    return;
  }
  float v = heardVolume();
  if (v != m_appliedVolume && m_channel >= 0 && Mix_GetChunk(m_channel) == &m_chunk->chunk) {
    Mix_Volume(m_channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    m_appliedVolume = v;
  }
}

void AudioSource::StartChannel(AudioSystem& system) {
  StopChannel();
  if (!system.hasDevice() || !m_playingClip) return;
  int step = PitchStep(pitch);
  // These are noted before the steps that can fail, so a sound that finds no channel is not
  // started again by SyncDevice at each call.
  m_appliedPitchStep = step;
  m_appliedLoop = loop;
  const std::vector<uint8_t>& data = m_playingClip->Converted(system.deviceFormat(), step);
  const DeviceFormat& f = system.deviceFormat();
  size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(f.format) / 8 * f.channels);
  if (data.empty() || frameBytes == 0) return;
  size_t frames = data.size() / frameBytes;
  double length = m_playingClip->length();
  // The position is scaled to frames of the converted copy, whose count depends on pitch and
  // device rate: 0.5 s into a clip of 2 s with 88200 converted frames gives frame 22050.
  size_t first = length > 0 ? static_cast<size_t>(m_position / length * static_cast<double>(frames)) : 0;
  first = std::min(first, frames);
  Mix_Chunk& chunk = m_chunk->chunk;
  chunk.allocated = 0;
  chunk.volume = MIX_MAX_VOLUME;
  if (loop && first > 0) {
    // With 10 frames and first = 3 the copy holds frames 3 to 9, then 0 to 2. It may be
    // overwritten here because StopChannel has already ended any reading of it.
    auto& r = m_chunk->rotated;
    r.assign(data.begin() + static_cast<std::ptrdiff_t>(first * frameBytes), data.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
    r.insert(r.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(first * frameBytes));
    chunk.abuf = r.data();
    chunk.alen = static_cast<Uint32>(r.size());
  } else {
    if (first >= frames) return;  // at the very end: nothing left to hear
    m_chunk->rotated.clear();
    chunk.abuf = const_cast<uint8_t*>(data.data()) + first * frameBytes;
    chunk.alen = static_cast<Uint32>((frames - first) * frameBytes);
  }
  int channel = Mix_PlayChannel(-1, &chunk, loop ? -1 : 0);
  if (channel < 0 && system.GrowChannels()) channel = Mix_PlayChannel(-1, &chunk, loop ? -1 : 0);
  if (channel < 0) {
    Log::Warning(std::string("No mixer channel for a sound: ") + Mix_GetError());
    return;
  }
  m_channel = channel;
  float v = heardVolume();
  // A mixer channel keeps the volume set for the sound it played before, so each start sets its
  // own.
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  m_appliedVolume = v;
  if (m_paused) Mix_Pause(channel);
}

void AudioSource::StopChannel() {
  // The channel may already serve another source once ours ended by itself.
  if (m_channel >= 0 && Mix_GetChunk(m_channel) == &m_chunk->chunk) Mix_HaltChannel(m_channel);
  m_channel = -1;
}

}  // namespace engine
