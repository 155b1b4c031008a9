#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows one object of a group, drawn anew each time it is switched on.
class RondomObjectEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> randomObject;

    void onEnable() override;

    static void reflect(engine::Reflector<RondomObjectEnable>& r);
};

} // namespace game
