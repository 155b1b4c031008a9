#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

// A panel that opens over the HUD: while it is shown, the HUD elements listed in `hides` are hidden
// so that nothing of the HUD shows through it, and those that were shown come back when it goes.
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
