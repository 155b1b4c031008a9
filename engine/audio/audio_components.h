#pragma once

namespace engine {

// Registers the audio component classes by their scene names ("AudioSource") and the "clip"
// asset loader.
void registerAudioComponents();

} // namespace engine
