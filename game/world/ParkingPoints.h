#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {
class Transform;
}

namespace game {

class PlayerController;

// A place the level wants the bus to reach: it reacts once, to the first vehicle that arrives,
// by parking it, starting the parking fill, firing its actions or completing the level. A race's
// finish point also decides the race and shows who is ahead while it runs.
class ParkingPoints : public engine::Component {
public:
    bool isShowParkingFiller = false;
    bool isDisableControlsOnParkingFiller = false;
    bool isDirectComplete = false;
    bool isKinatic = false;
    bool isChangeposition = false;
    engine::Ref<engine::Transform> playerTransformPosition;
    engine::Ref<engine::Transform> otherPlayerPosition;
    bool isCalcalateDistance = false;
    engine::SceneEvent onTrigerEnter;
    float playerDistance = 0;
    float opponetdistance = 0;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> opponent;

    void onTriggerEnter(engine::Collider& other) override;
    void update() override;
    void onDisable() override;

    static void reflect(engine::Reflector<ParkingPoints>& r);

private:
    void playerArrived();
    void opponentArrived(engine::Collider& other);
    void disarm();
    void parkingPose();
    void fillerBranch();
    void fireActions();
};

} // namespace game
