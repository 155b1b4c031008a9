#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

// The mode-selection panel: the gated mode shows its playable face once "Mode1" holds 1 (career
// progress or a rewarded ad), its locked face with the watch-an-ad button until then.
class ModeSelection : public engine::Component {
public:
    engine::Ref<engine::GameObject> unlockedpanel;
    engine::Ref<engine::GameObject> lockedpanel;

    void onEnable() override;
    void watchadstounlock();
    void onRewardedComplete();

    static void reflect(engine::Reflector<ModeSelection>& r);

private:
    void refresh();
};

} // namespace game
