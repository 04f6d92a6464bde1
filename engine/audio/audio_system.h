// The sound subsystem: advances every playing source once per frame and, in window
// runs, owns the sound device (SDL_mixer, one mixer channel per playing source).
// Headless runs open no device; sources keep exact positions all the same.
//
// Created on first use by AudioSystem::Get() in the current engine.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
 public:
  explicit AudioSystem(bool openDevice);
  ~AudioSystem() override;

  static AudioSystem& Get();
  // The system of the current engine, or null when nothing has used sound yet.
  static AudioSystem* Find();

  // The grown-up's volumes, 0 to 1: every music source and every other source is heard at
  // its own volume times these; a change reaches playing sounds at the next frame.
  float musicVolume = 1;
  float soundVolume = 1;

  bool hasDevice() const { return m_device; }
  const DeviceFormat& deviceFormat() const { return m_format; }
  int playingCount() const;

  void BeginFrame() override;

  // Bookkeeping for sources.
  void Track(AudioSource& source);
  void Untrack(AudioSource& source);
  // Adds mixer channels when every one is taken; false without a device.
  bool GrowChannels();

 private:
  bool m_device = false;
  DeviceFormat m_format;
  int m_channelCount = 0;
  std::vector<AudioSource*> m_sources;  // null = removed during a pass
  bool m_inPass = false;
};

}  // namespace engine
