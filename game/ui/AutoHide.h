#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace game {

// Hides its object again `delay` seconds of real time after each showing: an overlay that plays
// its own fade and goes (the screen fade between the level and a loading panel).
class AutoHide : public engine::Component {
public:
    float delay = 1;

    void onEnable() override;

    static void reflect(engine::Reflector<AutoHide>& r);

private:
    engine::Routine hideLater();
};

} // namespace game
