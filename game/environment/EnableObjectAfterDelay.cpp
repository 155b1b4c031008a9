/*
 * Enabling walks the two lists and starts one waiting routine per usable entry, so delays run side
 * by side rather than adding up. The loop that matches objects to delays is a free function, which
 * lets other components use it with their own lists. Disabling has a separate, optional effect on
 * a single object.
 */
#include "game/environment/EnableObjectAfterDelay.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/game_object.h"

namespace game {
namespace {

// The reference is taken by value so the routine holds its own copy through the wait, and it is
// tested afterwards because the object may be gone by then.
engine::Routine switchLater(engine::Ref<engine::GameObject> object, double delay, bool active) {
    co_await engine::waitReal(delay);
    if (object) object->setActive(active);
}

} // namespace

void switchAfterDelays(engine::Component& owner, const std::vector<engine::Ref<engine::GameObject>>& objects,
                       const std::vector<float>& delays, bool active, const char* listName) {
    for (size_t i = 0; i < objects.size(); ++i) {
        engine::GameObject* object = objects[i].get();
        // An empty entry is skipped but keeps its position, so later objects still line up with
        // their delays.
        if (!object) continue;
        size_t first = i;
        // A repeated object uses the delay of its first position: for objects A, B, A with delays
        // 1, 2, 3, the third entry waits 1 second, not 3.
        for (size_t j = 0; j < i; ++j)
            if (objects[j].get() == object) {
                first = j;
                break;
            }
        // The first position is tested, not i: for A, B, A with the single delay 1, B is reported
        // while both entries of A are started.
        if (first >= delays.size()) {
            engine::Console::log(owner.gameObject().name() + ": " + listName + " entry " + std::to_string(i) +
                                 " has no delay");
            continue;
        }
        owner.startRoutine(switchLater(object, delays[first], active));
    }
}

void EnableObjectAfterDelay::onEnable() {
    switchAfterDelays(*this, EnableObjects, EnableTime, true, "EnableObjects");
    switchAfterDelays(*this, DisableObjects, DisableTime, false, "DisableObjects");
}

void EnableObjectAfterDelay::onDisable() {
    if (isEnableObjectOnDisable && EnableobjectOndisable) EnableobjectOndisable->setActive(true);
}

void EnableObjectAfterDelay::reflect(engine::Reflector<EnableObjectAfterDelay>& r) {
    r.field("EnableObjects", &EnableObjectAfterDelay::EnableObjects)
        .field("EnableTime", &EnableObjectAfterDelay::EnableTime)
        .field("DisableObjects", &EnableObjectAfterDelay::DisableObjects)
        .field("DisableTime", &EnableObjectAfterDelay::DisableTime)
        .field("isEnableObjectOnDisable", &EnableObjectAfterDelay::isEnableObjectOnDisable)
        .field("EnableobjectOndisable", &EnableObjectAfterDelay::EnableobjectOndisable);
}

} // namespace game
