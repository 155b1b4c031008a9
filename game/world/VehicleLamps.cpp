#include "game/world/VehicleLamps.h"

#include "engine/core/game_object.h"
#include "engine/graphics/shape.h"
#include "engine/vehicle/path_follower.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"

namespace game {
namespace {

// Each lamp state as a share of the lens's lit colour and how much of it glows in the dark
// (a shape's emission). A tail lamp at night glows at about two thirds of the brake light, so that
// braking reads as a clear step up; an unlit lens by day is a tinted glass that the sun lights.
struct Look {
    float brightness, glow;
};
constexpr Look kLit{1, 1};
constexpr Look kTailAtNight{0.6f, 1};
constexpr Look kLensByDay{0.7f, 0.2f};
// Unlit lenses at night: dark glass, lit only by what shines on it.
constexpr Look kLensAtNight{0.45f, 0};

} // namespace

void VehicleLamps::awake() {
    auto lenses = [](const std::vector<engine::Ref<engine::Shape>>& shapes, std::vector<Lens>& out) {
        out.clear();
        for (const auto& shape : shapes)
            if (shape) out.push_back({shape, shape->color, shape->emission});
    };
    lenses(headLamps, head_);
    lenses(tailLamps, tail_);
    lenses(brakeLamps, brake_);
    lenses(cabinLights, cabin_);
}

void VehicleLamps::onEnable() {
    shown_ = false;
    lateUpdate();
}

void VehicleLamps::lateUpdate() {
    bool night = constant::additiveSceneDayNightIndex == kNightEnvironment;
    bool braking = false;
    if (vehicle) {
        // the pedal that slows the bus: the brake going forward, the accelerator in reverse gear
        braking = vehicle->reverseGear() ? vehicle->throttleInput() > 0 : vehicle->brakeInput() > 0;
    } else if (path) {
        braking = path->paused() || path->finished();
    }
    bool headOn = headlights ? headlights->activeSelf() : night;
    if (shown_ && night == night_ && braking == braking_ && headOn == headOn_) return;
    night_ = night;
    braking_ = braking;
    headOn_ = headOn;
    shown_ = true;
    show();
}

void VehicleLamps::show() {
    Look unlit = night_ ? kLensAtNight : kLensByDay;
    Look head = headOn_ ? kLit : unlit;
    Look tail = braking_ ? kLit : night_ ? kTailAtNight : unlit;
    Look brake = braking_ ? kLit : unlit;
    paint(head_, head.brightness, head.glow);
    paint(tail_, tail.brightness, tail.glow);
    paint(brake_, brake.brightness, brake.glow);
    for (Lens& window : cabin_) {
        engine::Shape* shape = window.shape.get();
        if (!shape) continue;
        shape->color = night_ ? cabinColor : window.lit;
        shape->emission = night_ ? 1 : window.glow;
    }
}

void VehicleLamps::paint(std::vector<Lens>& lenses, float brightness, float glow) {
    for (Lens& lens : lenses) {
        engine::Shape* shape = lens.shape.get();
        if (!shape) continue;
        shape->color = {lens.lit.r * brightness, lens.lit.g * brightness, lens.lit.b * brightness, lens.lit.a};
        shape->emission = glow;
    }
}

void VehicleLamps::reflect(engine::Reflector<VehicleLamps>& r) {
    r.field("headLamps", &VehicleLamps::headLamps)
        .field("tailLamps", &VehicleLamps::tailLamps)
        .field("brakeLamps", &VehicleLamps::brakeLamps)
        .field("cabinLights", &VehicleLamps::cabinLights)
        .field("cabinColor", &VehicleLamps::cabinColor)
        .field("headlights", &VehicleLamps::headlights)
        .field("vehicle", &VehicleLamps::vehicle)
        .field("path", &VehicleLamps::path);
}

} // namespace game
