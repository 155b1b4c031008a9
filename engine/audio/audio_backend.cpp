/*
 * Keeps the books for sound without making any: each play adds a record and a voice, and finished
 * voices are dropped when a play, a pause or a query comes in, so no timer is needed. AudioSystem
 * forwards pause and resume to whichever backend is installed and holds a paused flag of its own.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace engine {

int SilentAudioBackend::play(const AudioClip& clip, float volume, bool loop, bool oneShot, double now) {
    dropFinished(now);
    played_.push_back({clip.path(), now, volume, loop, oneShot});
    int id = nextVoice_++;
    // A voice started during a pause is stamped with the pause time, so its elapsed time stays 0
    // until resumeAll restamps it.
    voices_.push_back({id, clip.length(), loop, 0, paused_ ? pausedAt_ : now});
    return id;
}

void SilentAudioBackend::stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool SilentAudioBackend::finished(const Voice& v, double now) const {
    if (v.loop) return false;
    double elapsed = v.elapsedBeforePause + ((paused_ ? pausedAt_ : now) - v.resumedAt);
    return Time::reached(elapsed, v.length);
}

void SilentAudioBackend::dropFinished(double now) {
    std::erase_if(voices_, [&](const Voice& v) { return finished(v, now); });
}

bool SilentAudioBackend::isPlaying(int voice, double now) {
    dropFinished(now);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

int SilentAudioBackend::activeVoices(double now) {
    dropFinished(now);
    return static_cast<int>(voices_.size());
}

void SilentAudioBackend::pauseAll(double now) {
    // A second pause would add the same stretch to each voice again.
    if (paused_) return;
    dropFinished(now);
    for (auto& v : voices_) v.elapsedBeforePause += now - v.resumedAt;
    paused_ = true;
    pausedAt_ = now;
}

void SilentAudioBackend::resumeAll(double now) {
    // Resuming while already running would restamp the voices and lose the time they have played
    // since.
    if (!paused_) return;
    paused_ = false;
    for (auto& v : voices_) v.resumedAt = now;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null falls back to silence, so `backend_` is never null and backend() can dereference it.
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    backend_ = std::move(backend);
    paused_ = false;
}

void AudioSystem::pauseAll(double now) {
    paused_ = true;
    backend_->pauseAll(now);
}

void AudioSystem::resumeAll(double now) {
    paused_ = false;
    backend_->resumeAll(now);
}

} // namespace engine
