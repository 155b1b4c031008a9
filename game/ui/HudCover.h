#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

// A panel that opens over the HUD (or over another panel, as the settings over the main menu):
// while it is shown, the elements listed in `hides` are hidden so that nothing of them shows
// through or round it, and those that were shown come back when it goes.
class HudCover : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> hides;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::Reflector<HudCover>& r);

private:
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};

} // namespace game
