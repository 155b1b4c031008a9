#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class GameObject;
class PathFollower;
class Shape;
class VehicleController;
} // namespace engine

namespace game {

// The lamp lenses of a vehicle: head lamps, tail lamps and brake lamps, drawn as glowing shapes
// (no light is cast by them, so they cost nothing per pixel). At night the tail lamps glow and the
// head lamps shine; a braking vehicle lights its brake lamps and brightens its tail lamps, by day
// too. Braking is read from `vehicle`'s pedals (the player's bus) or from `path`, the path
// follower that carries the vehicle: held up (paused) or stopped at its end. With
// `headlights` set (the player's own switch) the head lamps shine while that object is active,
// else all night. Each lens's scene colour is its colour when fully lit. The `cabinLights` (a
// bus's windows) show `cabinColor`, glowing, at night and their own colour by day.
class VehicleLamps : public engine::Component {
public:
    std::vector<engine::Ref<engine::Shape>> headLamps;
    std::vector<engine::Ref<engine::Shape>> tailLamps;
    std::vector<engine::Ref<engine::Shape>> brakeLamps;
    std::vector<engine::Ref<engine::Shape>> cabinLights;
    engine::Color cabinColor{0.5f, 0.43f, 0.27f, 1};
    engine::Ref<engine::GameObject> headlights;
    engine::Ref<engine::VehicleController> vehicle;
    engine::Ref<engine::PathFollower> path;

    // What the lamps show now.
    bool night() const { return night_; }
    bool braking() const { return braking_; }
    bool headLampsOn() const { return headOn_; }

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    static void reflect(engine::Reflector<VehicleLamps>& r);

private:
    struct Lens {
        engine::Ref<engine::Shape> shape;
        engine::Color lit;
        float glow; // as the scene set it
    };
    void show();
    static void paint(std::vector<Lens>& lenses, float brightness, float glow);

    std::vector<Lens> head_, tail_, brake_, cabin_;
    bool night_ = false;
    bool braking_ = false;
    bool headOn_ = false;
    bool shown_ = false;
};

} // namespace game
