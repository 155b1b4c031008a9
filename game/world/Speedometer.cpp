/*
 * Polls the bus's speed on each update, rounds it to a whole number and rewrites the text only
 * when that number changes. The unit is cached on enable, so a stored change shows only after the
 * next onEnable().
 */
#include "game/world/Speedometer.h"

#include <cmath>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/GameManager.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

constexpr float kKmPerMile = 1.609344f;

} // namespace

int Speedometer::reading(float speedKmh, bool mph) {
    float value = std::fabs(speedKmh) / (mph ? kKmPerMile : 1.0f);
    // lround has no defined result for NaN or infinity, so those read 0; 100 km/h in mph is 62.14
    // and reads 62.
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

bool Speedometer::storedMph() { return engine::Prefs::getInt(unitKey, 0) == 1; }

engine::VehicleController* Speedometer::target() const {
    // An assigned vehicle wins over the player's; with neither, show() reads speed 0.
    if (vehicle) return vehicle.get();
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->playerController) return nullptr;
    return registry->playerController->gameObject().getComponent<engine::VehicleController>();
}

void Speedometer::onEnable() {
    mph_ = storedMph();
    // reading() never gives -1, so show() below rewrites the number even if it is unchanged.
    shown_ = -1;
    if (unitTxt) unitTxt->setText(mph_ ? "mph" : "km/h");
    show();
}

void Speedometer::update() { show(); }

void Speedometer::show() {
    auto* bus = target();
    int value = reading(bus ? bus->speedKmh() : 0.0f, mph_);
    // the text is rebuilt only when the whole number changes
    if (value == shown_ || !speedTxt) return;
    shown_ = value;
    speedTxt->setText(std::to_string(value));
}

void Speedometer::toggleUnit() {
    engine::Prefs::setInt(unitKey, mph_ ? 0 : 1);
    // Reloads the unit just stored and redraws both texts.
    onEnable();
}

void Speedometer::reflect(engine::Reflector<Speedometer>& r) {
    r.field("speedTxt", &Speedometer::speedTxt)
        .field("unitTxt", &Speedometer::unitTxt)
        .field("vehicle", &Speedometer::vehicle)
        .method("toggleUnit", &Speedometer::toggleUnit);
}

} // namespace game
