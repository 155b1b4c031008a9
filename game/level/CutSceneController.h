#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "game/environment/EnvirnmentController.h"

namespace engine {
class GameObject;
}

namespace game {

class PassangerMove;

// Everything around a cut scene's timeline: while its object is active it holds the controls, shows
// the bus's cut-scene camera and an environment cut scene, opens and closes the bus door and
// switches objects and passengers on and off, each after its own delay. Switched off, it hands the
// controls back (all, or only the start-engine button), or wins the level, and can show a message
// and start the next cut scene.
class CutSceneController : public engine::Component {
public:
    bool isDisableAllControls = false;
    bool isEnableAllControlsOnCutSceneEnd = false;
    bool isEnableEnginStartBtn = false;
    bool isDisablePlayerRigidbodyKinatic = false;
    bool isEnablePlayerCutSceneCamera = false;
    bool isPlayDirectCutScenefromEnvirnment = false;
    CutSceneName cutscenePlay = CutSceneName::NON;
    bool isDoorOpen = false;
    float doorOpenTime = 0;
    bool isDoorClose = false;
    float doorCloseTime = 0;
    bool isShowMessageAfterCutSceneComplete = false;
    int messageIndex = 0;
    bool isWinCutScene = false;
    bool isOtherCutScene = false;
    std::vector<engine::Ref<PassangerMove>> ScritpsPassanerEnable;
    std::vector<float> passanagerEnableTime;
    bool isPassanagerDrop = false;
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<float> EnableTime;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    std::vector<float> DisableTime;
    bool isEnableObjectOnDisable = false;
    engine::Ref<engine::GameObject> EnableobjectOndisable;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::Reflector<CutSceneController>& r);

private:
    engine::Routine openDoorLater();
    engine::Routine closeDoorLater();
    engine::Routine sendPassengerLater(engine::Ref<PassangerMove> passenger, double delay);
    void showMessage();
};

} // namespace game
