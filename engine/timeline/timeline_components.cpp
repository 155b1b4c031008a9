/*
 * Fills the shared component registry with the timeline's component classes, each paired with the
 * string it is registered under.
 */
#include "engine/timeline/timeline_components.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/timeline/activation_track.h"
#include "engine/timeline/signal_track.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/timeline_director.h"
#include "engine/timeline/transform_track.h"

namespace engine {

void registerTimelineComponents() {
    auto& registry = ComponentRegistry::instance();
    // The names are literals, so renaming a class leaves its registered name as it was until the
    // string here is changed too.
    registry.add<Timeline>("Timeline");
    registry.add<TimelineDirector>("TimelineDirector");
    registry.add<ActivationTrack>("ActivationTrack");
    registry.add<ActivationClip>("ActivationClip");
    registry.add<TransformTrack>("TransformTrack");
    registry.add<TransformClip>("TransformClip");
    registry.add<SignalTrack>("SignalTrack");
    registry.add<SignalClip>("SignalClip");
}

} // namespace engine
