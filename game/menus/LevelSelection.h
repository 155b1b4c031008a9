#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Button;
}

namespace game {

// The level-selection panel: for the current mode each level shows its unlocked button (which
// starts it) or its locked one (a rewarded ad that opens that one level for good). Both lists are
// indexed by level number; entry 0 is not used.
class LevelSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> unlocklevels;
    std::vector<engine::Ref<engine::GameObject>> lockedlevels;
    engine::Ref<engine::GameObject> loadingPanel;

    void onEnable() override;
    void watchadstounlock(int level);
    void onRewardedComplete();
    void levelbtnclicked(int level);
    void activeLevel();

    static void reflect(engine::Reflector<LevelSelection>& r);

private:
    // The click handler a pass added to one button, so that the next pass replaces it.
    struct Handler {
        engine::Ref<engine::Button> button;
        int id = 0;
    };
    struct LevelHandlers {
        Handler locked, unlocked;
    };
    void rewire(engine::GameObject* object, Handler& handler, std::function<void()> action);

    int selectedlevel = 0;
    std::vector<LevelHandlers> handlers_;
    bool warnedShortLists_ = false;
};

} // namespace game
