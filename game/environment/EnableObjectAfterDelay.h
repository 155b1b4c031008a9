#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
}

namespace game {

// Switches listed objects on and off, each after its own delay in real time from the moment it is
// switched on, and switches one more object on when it is switched off.
class EnableObjectAfterDelay : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<float> EnableTime;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    std::vector<float> DisableTime;
    bool isEnableObjectOnDisable = false;
    engine::Ref<engine::GameObject> EnableobjectOndisable;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::Reflector<EnableObjectAfterDelay>& r);
};

// The delayed switching a cut scene and EnableObjectAfterDelay share: one routine per listed object,
// waiting in real time the delay at the position of the object's first occurrence in its list.
// Entries without a delay are scene-data errors; they are reported once and skipped.
void switchAfterDelays(engine::Component& owner, const std::vector<engine::Ref<engine::GameObject>>& objects,
                       const std::vector<float>& delays, bool active, const char* listName);

} // namespace game
