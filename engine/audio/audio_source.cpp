/*
 * Drives one main voice and a list of one-shot voices in the runtime's audio backend, holding only
 * their ids, with 0 meaning no main voice. Volume is worked out when a clip starts. Ids of
 * finished voices are cleared lazily, by playOneShot for the one-shots and by isPlaying for both
 * kinds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

AudioSystem& AudioSource::system() const { return gameObject().runtime().service<AudioSystem>(); }

double AudioSource::now() const { return gameObject().runtime().time().realtimeSinceStartup(); }

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    auto& backend = system().backend();
    // Playing again restarts the main clip instead of overlapping it.
    if (mainVoice_) backend.stop(mainVoice_);
    mainVoice_ = backend.play(*clip, volume * system().volumeFor(music), loop, false, now());
}

void AudioSource::stop() {
    auto& backend = system().backend();
    if (mainVoice_) backend.stop(mainVoice_);
    mainVoice_ = 0;
    for (int v : oneShots_) backend.stop(v);
    oneShots_.clear();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip || !isActiveAndEnabled()) return;
    auto& backend = system().backend();
    double t = now();
    // Without this sweep the list would grow with each one-shot for as long as nothing calls
    // isPlaying or stop.
    std::erase_if(oneShots_, [&](int v) { return !backend.isPlaying(v, t); });
    // A volume of 0.5, a scale of 0.5 and a sound volume of 0.8 give 0.2.
    oneShots_.push_back(backend.play(*oneShotClip, volume * volumeScale * system().volumeFor(music), false, true, t));
}

bool AudioSource::isPlaying() {
    auto& backend = system().backend();
    double t = now();
    if (mainVoice_ && !backend.isPlaying(mainVoice_, t)) mainVoice_ = 0;
    std::erase_if(oneShots_, [&](int v) { return !backend.isPlaying(v, t); });
    return mainVoice_ != 0 || !oneShots_.empty();
}

void AudioSource::onEnable() {
    // Runs on each enable, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

} // namespace engine
