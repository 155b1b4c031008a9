/*
 * Steps through the racing countdown as one routine and then hands the drive to the gameplay
 * object.
 */
#include "game/level/CounterthreeTwoOne.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/state/GameManager.h"
#include "game/state/soundManager.h"

namespace game {
void CounterthreeTwoOne::onEnable() { startRoutine(countdown()); }

void CounterthreeTwoOne::showNumber(const std::shared_ptr<engine::Sprite>& sprite) {
    if (icon) icon->setSprite(sprite);
    // Rebinding comes after the sprite swap, once per number, so the animator starts afresh with
    // the new picture.
    if (iconanimator) iconanimator->rebind();
}

// With the first number at 0 s, the next two follow at 1 s and 2 s, the go sign at 3 s and the
// hand-over at 4 s.
engine::Routine CounterthreeTwoOne::countdown() {
    // Real-time waits: a pause during the countdown does not hold it.
    showNumber(three);
    if (icon) icon->gameObject().setActive(true);
    playSound(&soundManager::three);
    co_await engine::waitReal(1);
    showNumber(two);
    playSound(&soundManager::two);
    co_await engine::waitReal(1);
    showNumber(one);
    playSound(&soundManager::one);
    co_await engine::waitReal(1);
    if (icon) icon->gameObject().setActive(false);
    if (iconstrat) {
        iconstrat->setSprite(go);
        iconstrat->gameObject().setActive(true);
    }
    playSound(&soundManager::start);
    co_await engine::waitReal(1);
    // The hand-over comes before the object switches itself off, so it does not depend on this
    // routine outliving its own object.
    if (GameManager::instance && GameManager::instance->gameplay) GameManager::instance->gameplay->OnCompleteThreeTwoOne();
    gameObject().setActive(false);
}

void CounterthreeTwoOne::reflect(engine::Reflector<CounterthreeTwoOne>& r) {
    r.field("icon", &CounterthreeTwoOne::icon)
        .field("iconstrat", &CounterthreeTwoOne::iconstrat)
        .field("three", &CounterthreeTwoOne::three)
        .field("two", &CounterthreeTwoOne::two)
        .field("one", &CounterthreeTwoOne::one)
        .field("go", &CounterthreeTwoOne::go)
        .field("iconanimator", &CounterthreeTwoOne::iconanimator);
}

} // namespace game
