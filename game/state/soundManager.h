#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays every interface and event sound as a one-shot through one source. The first one created
// serves the whole run; a later scene's copy removes itself.
class soundManager : public engine::Component {
public:
    static engine::Ref<soundManager> instance;

    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> click;
    std::shared_ptr<engine::AudioClip> enginstart;
    std::shared_ptr<engine::AudioClip> three;
    std::shared_ptr<engine::AudioClip> two;
    std::shared_ptr<engine::AudioClip> one;
    std::shared_ptr<engine::AudioClip> start;
    std::shared_ptr<engine::AudioClip> bushorn;
    std::shared_ptr<engine::AudioClip> goodJob;
    std::shared_ptr<engine::AudioClip> trafficViolation;
    std::shared_ptr<engine::AudioClip> trafichorn;
    std::shared_ptr<engine::AudioClip> checkpoints;
    std::shared_ptr<engine::AudioClip> announcemeent;
    std::shared_ptr<engine::AudioClip> busreverse;

    void awake() override;

    void Click();
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

    static void reflect(engine::Reflector<soundManager>& r);
};

// Plays one of the service's clips, when there is a service: `playSound(&soundManager::bushorn)`.
void playSound(const std::shared_ptr<engine::AudioClip> soundManager::*clip);

} // namespace game
