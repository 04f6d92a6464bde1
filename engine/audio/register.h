// Registers the sound components and the audio clip asset kind.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
