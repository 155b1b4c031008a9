#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class ChaseCamera;
class GameObject;
class PathFollower;
class Rigidbody;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace game {

// The component on every drivable bus and on the racing opponent: registers the vehicle with the
// scene registry, reacts to the tagged volumes it drives through (finish, fail, traffic,
// checkpoints, seat-belt checks, gates), owns its headlights, door, cut-scene camera and race
// badge, and places, freezes, pauses or resumes it for the rest of the game.
class PlayerController : public engine::Component {
public:
    engine::Ref<engine::GameObject> confettiParticles;
    engine::Ref<engine::GameObject> headlights;
    bool headlighton = false;
    engine::Ref<engine::ChaseCamera> chaseCamera;
    float Distance = 10;
    float hight = 4;
    float tpsOffsety = 1.5f;
    engine::Ref<engine::GameObject> cutsceneCamera;
    engine::Ref<engine::Animator> doorOpenCloseAnimator;
    engine::Ref<engine::Transform> enterPosition;
    engine::Ref<engine::Transform> exitPosition;
    engine::Ref<engine::Rigidbody> rb;
    bool enterGate = false;
    bool isOpponentjustforRaceMode = false;
    engine::Ref<engine::SpriteRenderer> spriterender;
    engine::Ref<engine::PathFollower> parentmoveforspline;

    void onEnable() override;
    void start() override;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void setPosition(engine::Transform* position, bool Iskinatic);
    void enableDisablePathFollower(bool state);
    void EnableDisableCutSceneCamera(bool state);
    void headlightsControls();
    void DoorOpenClose(std::string paraName);

    static void reflect(engine::Reflector<PlayerController>& r);

private:
    engine::Routine registerBadge();
    engine::Routine resumeTraffic(engine::Ref<engine::GameObject> traffic);
    static void holdTraffic(engine::GameObject& traffic);
};

} // namespace game
