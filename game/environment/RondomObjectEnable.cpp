/*
 * Hides the whole group before showing one, so an object left on from an earlier draw does not
 * stay visible.
 */
#include "game/environment/RondomObjectEnable.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace game {

void RondomObjectEnable::onEnable() {
    for (auto& object : randomObject)
        if (object) object->setActive(false);
    if (randomObject.empty()) return;
    // The upper bound must be exclusive for the index to fit: three objects give 0, 1 or 2. An
    // empty entry can be drawn, and then nothing is shown.
    int pick = engine::Random::range(0, static_cast<int>(randomObject.size()));
    if (auto& chosen = randomObject[static_cast<size_t>(pick)]) chosen->setActive(true);
}

void RondomObjectEnable::reflect(engine::Reflector<RondomObjectEnable>& r) {
    r.field("randomObject", &RondomObjectEnable::randomObject);
}

} // namespace game
