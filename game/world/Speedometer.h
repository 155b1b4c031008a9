#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
class VehicleController;
} // namespace engine

namespace game {

// The HUD's speed readout: the player's bus's speed, rounded, in the unit the player chose
// ("SpeedUnit" in the preference store: 0 km/h, 1 mph). `toggleUnit` switches and stores it.
class Speedometer : public engine::Component {
public:
    static inline const std::string unitKey = "SpeedUnit";

    engine::Ref<engine::Text> speedTxt;
    engine::Ref<engine::Text> unitTxt;
    engine::Ref<engine::VehicleController> vehicle;

    // The reading for a signed speed in km/h: whole units, never negative (reversing reads as
    // its speed too).
    static int reading(float speedKmh, bool mph);
    static bool storedMph();

    void onEnable() override;
    void update() override;
    void toggleUnit();

    static void reflect(engine::Reflector<Speedometer>& r);

private:
    engine::VehicleController* target() const;
    void show();
    bool mph_ = false;
    int shown_ = -1;
};

} // namespace game
