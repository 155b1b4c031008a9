#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class AudioSystem;

// Plays clips through the runtime's audio system: one main clip (play/stop, optional loop), and
// any number of overlapping one-shots. Disabling the source silences it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    // Plays at the music volume instead of the sound volume.
    bool music = false;

    static void reflect(Reflector<AudioSource>& r);

    void play();
    void stop();
    // Plays `oneShotClip` on top of whatever is playing; a missing clip does nothing.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);
    // True while the main clip or any one-shot of this source is still sounding.
    bool isPlaying();

    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem& system() const;
    double now() const;

    int mainVoice_ = 0;
    std::vector<int> oneShots_;
};

} // namespace engine
