#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

// Takes its object through a list of way points each time it is shown, turning to each point's
// heading on arrival, in game time.
class PathTweener : public engine::Component {
public:
    float tweenDuration = 1;
    std::vector<engine::Ref<engine::Transform>> pathTransforms;

    void onEnable() override;

    static void reflect(engine::Reflector<PathTweener>& r);
};

} // namespace game
