#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {

// Calls its listeners each time its object is shown (a panel that starts something when it opens).
class EnableEvent : public Component {
public:
    SceneEvent onEnabled;

    void onEnable() override;

    static void reflect(Reflector<EnableEvent>& r);
};

} // namespace engine
