#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Image;
}

namespace game {

// One specification bar of a bus: the image whose fill is the bar and how full it ends.
struct Specifiation {
    engine::Ref<engine::Image> fillbar;
    float fillbarValue = 0;

    static void reflect(engine::RecordReflector<Specifiation>& r);
};

// A bus's properties panel in the garage: shown, it makes its bus the current one (owned or not),
// fills the specification bars from empty and shows the owned or the locked face.
class unlockchar : public engine::Component {
public:
    int ColorID = 0;
    int charID = 0;
    engine::Ref<engine::GameObject> unlockpanel;
    engine::Ref<engine::GameObject> lockedpanel;
    std::vector<Specifiation> specifation;

    // Seconds a bar takes to fill, and the pause after it.
    static constexpr float kBarFillSeconds = 0.8f;
    static constexpr float kBarPauseSeconds = 0.1f;

    void onEnable() override;

    static void reflect(engine::Reflector<unlockchar>& r);

private:
    engine::Routine fillBar(size_t index);
};

} // namespace game
