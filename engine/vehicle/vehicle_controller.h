#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_world.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {

class Rigidbody;

// A wheeled vehicle on Bullet's raycast vehicle, on the Rigidbody of its own object (the chassis).
// Each wheel object's position under the vehicle at enable time is where that wheel sits while the
// vehicle stands still on level ground: its spring is mounted above it by the length the spring
// keeps under the vehicle's weight, so a model stands on the road as it was drawn. Wheels ahead of
// the object's origin steer, wheels behind it drive. The wheel objects are placed from the
// suspension every frame so they can be drawn. Wheels ignore trigger volumes.
//
// Inputs are held values: steer -1..1 (right positive), throttle 0..1, brake 0..1. Brake slows the
// vehicle while it moves forward and, once it has nearly stopped, drives it in reverse gear;
// throttle in reverse gear brakes first and then selects the forward gear again.
//
// Ray wheels touch the ground only under their centres, so by themselves they climb a kerb as
// if it were not there: a wheel whose ground rises more steeply than a road does takes speed off
// the vehicle as a tyre striking a kerb does (`kerbLoss`).
class VehicleController : public Component, private PhysicsWorld::BodyObserver {
public:
    VehicleController();
    ~VehicleController() override;

    std::vector<Ref<GameObject>> wheels;
    float wheelRadius = 0.55f;
    float suspensionRestLength = 0.45f;
    float suspensionStiffness = 30.0f;
    float suspensionDamping = 4.4f;
    float suspensionCompression = 4.0f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.05f;
    float engineForce = 42000.0f;    // N, shared by the driven wheels
    float brakeForce = 60000.0f;     // N, shared by all wheels
    float handbrakeForce = 50000.0f; // N, on the driven wheels
    float rollingResistance = 1500.0f; // N of braking with no pedal pressed
    float maxSteerAngle = 32.0f;     // degrees
    float steerSpeed = 2.5f;         // full lock per second
    float topSpeed = 80.0f;          // km/h
    float reverseTopSpeed = 18.0f;   // km/h
    // Share of a wheel's part of the vehicle's momentum that it loses per wheel radius it climbs
    // a kerb: half, so four wheels over a 0.15 m kerb take about an eighth of the speed.
    float kerbLoss = 0.5f;

    void setInputs(float steer, float throttle, float brake);
    void setHandbrake(bool on) { handbrake_ = on; }
    float steerInput() const { return steer_; }
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }

    // Signed speed along the vehicle's forward axis, km/h (negative when rolling back).
    float speedKmh() const;
    bool reverseGear() const { return reverse_; }
    int wheelCount() const;
    bool wheelOnGround(int index) const;
    int wheelsOnGround() const;

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    static void reflect(Reflector<VehicleController>& r) {
        r.field("wheels", &VehicleController::wheels)
            .field("wheelRadius", &VehicleController::wheelRadius)
            .field("suspensionRestLength", &VehicleController::suspensionRestLength)
            .field("suspensionStiffness", &VehicleController::suspensionStiffness)
            .field("suspensionDamping", &VehicleController::suspensionDamping)
            .field("suspensionCompression", &VehicleController::suspensionCompression)
            .field("frictionSlip", &VehicleController::frictionSlip)
            .field("rollInfluence", &VehicleController::rollInfluence)
            .field("engineForce", &VehicleController::engineForce)
            .field("brakeForce", &VehicleController::brakeForce)
            .field("handbrakeForce", &VehicleController::handbrakeForce)
            .field("rollingResistance", &VehicleController::rollingResistance)
            .field("maxSteerAngle", &VehicleController::maxSteerAngle)
            .field("steerSpeed", &VehicleController::steerSpeed)
            .field("topSpeed", &VehicleController::topSpeed)
            .field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
            .field("kerbLoss", &VehicleController::kerbLoss);
    }

private:
    struct Mount {
        Ref<GameObject> object;
        Vec3 local{0, 0, 0};
        bool steers = false;
        bool drives = false;
        bool grounded = false; // the wheel touched the ground at the last step
        Vec3 ground{0, 0, 0};  // where
    };

    void bodyCreated(btRigidBody& body) override;
    void bodyDestroying(btRigidBody& body) override;
    void releaseVehicle();
    void strikeKerbs();

    float steer_ = 0, throttle_ = 0, brake_ = 0;
    float steerAngle_ = 0; // smoothed, degrees
    bool handbrake_ = false;
    bool reverse_ = false;
    std::vector<Mount> mounts_;
    Ref<Rigidbody> rigidbody_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

} // namespace engine
