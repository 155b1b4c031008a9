/*
 * Turns the state of on-screen buttons, keys and axes into one steering, throttle and brake triple
 * for the bus, and into one-shot events for the rest. Each frame passes a chain of early returns:
 * an open settings panel silences everything, an open pause panel leaves only resume, and a fresh
 * pause press ends the frame before any driving input is read.
 */
#include "game/world/BusControls.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/GameManager.h"
#include "game/state/settings.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

float held(const engine::Ref<engine::Button>& button) { return button && button->isHeld() ? 1.0f : 0.0f; }

} // namespace

// The bus is looked up anew on each call, so a change of the registry's vehicle is followed at
// once. Callers must expect null.
engine::VehicleController* BusControls::target() const {
    if (vehicle) return vehicle.get();
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->playerController) return nullptr;
    return registry->playerController->gameObject().getComponent<engine::VehicleController>();
}

void BusControls::update() {
    engine::Runtime& runtime = gameObject().runtime();
    engine::Input& input = engine::Input::of(runtime);
    if (settingsPanel && settingsPanel->activeInHierarchy()) return;
    // A full-screen ad takes Escape for its own close button.
    bool escape = input.getKeyDown("escape") && !engine::UiSystem::of(runtime).blocked();
    // This branch returns whether or not Escape was pressed, so one press can't both resume and
    // pause again, and no inputs reach the bus meanwhile.
    if (pausePanel && pausePanel->activeInHierarchy()) {
        if (escape) onResume.invoke();
        return;
    }
    // Time stands still after the outcome too, where there is nothing to pause.
    if (escape && runtime.time().timeScale() > 0) {
        onPause.invoke();
        return;
    }
    const auto& keys = Settings::of(runtime).keys;
    auto down = [&input](const std::string& key, const char* pad) { return input.getKeyDown(key) || input.getKeyDown(pad); };
    if (down(keys[Settings::kHorn], "pad x")) onHorn.invoke();
    if (down(keys[Settings::kHeadlights], "pad y")) onHeadlights.invoke();
    if (down(keys[Settings::kSeatBelt], "pad b")) onSeatBelt.invoke();
    engine::VehicleController* bus = target();
    if (!bus) return;
    float vertical = input.getAxis("Vertical");
    // Both buttons held cancel out. Left held with the axis at 0.4 gives 0 - 1 + 0.4 = -0.6, while
    // right held with the axis at 1 gives 2, clamped to 1.
    float steer = std::clamp(held(right) - held(left) + input.getAxis("Horizontal"), -1.0f, 1.0f);
    // Button and axis compete by maximum instead of adding up. The axis serves both pedals: at
    // -0.7 with nothing held, throttle is 0 and braking 0.7.
    float throttle = std::clamp(std::max(held(accelerate), vertical), 0.0f, 1.0f);
    float braking = std::max({held(brake), -vertical, input.getKey("space") || input.getKey("pad a") ? 1.0f : 0.0f});
    bus->setInputs(steer, throttle, std::clamp(braking, 0.0f, 1.0f));
}

void BusControls::onDisable() {
    // Controls taken away (cut scene, parking, outcome): nothing stays pressed.
    if (engine::VehicleController* bus = target()) bus->setInputs(0, 0, 0);
}

void BusControls::reflect(engine::Reflector<BusControls>& r) {
    r.field("left", &BusControls::left)
        .field("right", &BusControls::right)
        .field("accelerate", &BusControls::accelerate)
        .field("brake", &BusControls::brake)
        .field("vehicle", &BusControls::vehicle)
        .field("onHorn", &BusControls::onHorn)
        .field("onHeadlights", &BusControls::onHeadlights)
        .field("onSeatBelt", &BusControls::onSeatBelt)
        .field("pausePanel", &BusControls::pausePanel)
        .field("settingsPanel", &BusControls::settingsPanel)
        .field("onPause", &BusControls::onPause)
        .field("onResume", &BusControls::onResume);
}

} // namespace game
