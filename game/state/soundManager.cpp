/*
 * Shares one sound player across the game. `awake` offers the component to `instance`, `playSound`
 * looks it up there, and both it and `Click` end in `PlayClip`; without a live instance
 * `playSound` does nothing.
 */
#include "game/state/soundManager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

namespace game {

engine::Ref<soundManager> soundManager::instance;

void soundManager::awake() { engine::keepFirstInstance(*this, instance); }

void soundManager::Click() { PlayClip(click); }

// A clip slot left empty, or a missing source, makes the call silent instead of failing.
void soundManager::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !source) return;
    source->playOneShot(clip);
}

// The clip is named by member pointer, so it is read from the instance only after the null check.
void playSound(const std::shared_ptr<engine::AudioClip> soundManager::*clip) {
    if (auto* sound = soundManager::instance.get()) sound->PlayClip(sound->*clip);
}

void soundManager::reflect(engine::Reflector<soundManager>& r) {
    r.field("source", &soundManager::source)
        .field("click", &soundManager::click)
        .field("enginstart", &soundManager::enginstart)
        .field("three", &soundManager::three)
        .field("two", &soundManager::two)
        .field("one", &soundManager::one)
        .field("start", &soundManager::start)
        .field("bushorn", &soundManager::bushorn)
        .field("goodJob", &soundManager::goodJob)
        .field("trafficViolation", &soundManager::trafficViolation)
        .field("trafichorn", &soundManager::trafichorn)
        .field("checkpoints", &soundManager::checkpoints)
        .field("announcemeent", &soundManager::announcemeent)
        .field("busreverse", &soundManager::busreverse)
        .method("Click", &soundManager::Click);
}

} // namespace game
