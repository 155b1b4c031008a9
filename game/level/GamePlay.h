#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/routine/routine.h"
#include "game/state/LevelFlow.h"
#include "game/state/numbering.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace game {

// The controller of the gameplay scene: opens the level the play state names on top of its
// environment, runs the start of a drive, the timer, pause, home and restart, switches the driving
// controls, and ends the level in a win or a fail that pays, stores progress and moves on.
class GamePlay : public LevelFlow {
public:
    int levelNo = 1;
    int playerNo = 1;
    int modeNumber = 1;
    int additiveSceneIndex = kDayEnvironment;

    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::GameObject> levelFailedPanel;
    // Says on the failed panel why a level ends that way and what to do: a career level fails only
    // by a wrong way or turn; a race also by the other bus crossing the line first.
    engine::Ref<engine::Text> failedReasontxt;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> restartLoadingPanel;
    engine::Ref<engine::GameObject> beforeLevelComplete;
    engine::Ref<engine::GameObject> beforeLevelFailed;
    engine::Ref<engine::GameObject> threeTwoOnePanel;
    std::vector<engine::Ref<engine::GameObject>> DayLevels;
    std::vector<engine::Ref<engine::GameObject>> Nightlevels;
    std::vector<engine::Ref<engine::GameObject>> Racinglevels;
    std::vector<engine::Ref<engine::GameObject>> players;
    engine::Ref<engine::GameObject> headlightbtn;
    bool once = false;
    engine::Ref<engine::GameObject> controlPanel;
    engine::Ref<engine::GameObject> minimap;
    engine::Ref<engine::GameObject> startEnginBtn;
    engine::Ref<engine::GameObject> chaseCamera;
    engine::Ref<engine::GameObject> fadeinout;
    engine::Ref<engine::GameObject> cutSceneActiveimages;
    float LevelTime = 0;
    engine::Ref<engine::Text> Timetxt;
    engine::Ref<engine::Text> Leveltxt;

    engine::Ref<engine::Text> coinscollectedtxt;
    engine::Ref<engine::Text> rewardCollectedtxt;
    engine::Ref<engine::Text> Failedtimetxt;
    engine::Ref<engine::Text> totalCoinsCollectedtxt;
    int totalcoins = 0;
    // Heard by whatever shows the reward being doubled (coins flying to the counter).
    engine::SceneEvent coinsDoubled;
    bool oncevaluesetting = false;
    engine::Ref<engine::Image> currentTruckSelectionicon;
    engine::Ref<engine::Image> iconforCongration;
    std::vector<std::shared_ptr<engine::Sprite>> truckSprites;
    engine::Ref<engine::GameObject> WatchadstoTryPanel;
    engine::Ref<engine::GameObject> CongratulationPanel;

    // Driving duties: seat belt and its checks, horn, parking fill.
    engine::Ref<engine::GameObject> ParkingObject;
    engine::Ref<engine::Image> ParkingFillerImage;
    float FillingSpeed = 3;
    bool isSealtBelt = false;
    engine::Ref<engine::Image> sealtbelt;
    std::shared_ptr<engine::Sprite> sealtbeltGreen;
    std::shared_ptr<engine::Sprite> sealtbeltRed;
    engine::Ref<engine::Image> sealtbeltPopUp;
    std::shared_ptr<engine::Sprite> sealtbeltOk;
    std::shared_ptr<engine::Sprite> sealtbeltOpen;
    engine::Ref<engine::GameObject> seatBeltPanel;
    engine::Ref<engine::Text> seatBeltHeader;
    engine::Ref<engine::Text> seatBeltDetail;
    engine::Ref<engine::Text> seatBeltReward;
    bool hornplay = false;

    void awake() override;
    void onEnable() override;

    // Start of a drive.
    void OkBtnPressed();
    void StartEnginPressed();
    void OnCompleteThreeTwoOne() override;
    void startTimeCounting();

    void PausebtnPressed();
    void ResumeBtnPressed();
    void homebtnpressed();
    void Restartbtn();

    // Controls for cut scenes and parking.
    void EnableDisableControls(bool state);
    void EnableDisableControls(bool state, bool IsStartEnginbtn);
    void DisableControlswithoutCamera(bool state) override;
    void activeFaidinout(bool state) override;
    void CutSceneCanvas(bool state);

    void click();
    void hidebanner();
    void showbanner();
    void showlargebanner();
    void showIntersitial(bool isrewardedIntersitial);
    engine::Routine waitToShowAds(bool isrewardedIntersitial);
    void showRewarded();
    void Rewardedcomplete();

    // Outcome.
    void winGame() override;
    void FailedGame() override;
    void rewardedintersitialComplete();
    void nextbtnpressed();
    void watchadsToTryTruckButtonPressed();
    void watchadstoclosebtnpressed();
    void onRewardedCompleteTounlockTruck();
    void coinsSetting();
    void setValue();
    void setNextTruckvalue();
    engine::Routine waitSomeTimeToCompletelevelPanel();
    engine::Routine waitsometimetoFailed();

    void setAnalaytics(const std::string& logvalue);

    // Driving duties.
    void SeatBeltPressed() override;
    void SetSeatBeltDetails() override;
    void busHorn();
    void headlightbtnpressed();
    void ParkingStartFiller(engine::GameObject* activeobjectaftercomplete) override;
    void OnFillingComplete(engine::GameObject* activeobjectaftercomplete);
    void resetPlayer();
    void ResponePositonPlayer();
    engine::Routine disableSealtBelt();
    engine::Routine waitForSomeTime();
    engine::Routine waitHornComplete();

    engine::GameObject* busObject(int number) const override;
    bool outcomeDecided() const override { return once; }
    bool controlsShown() const override;
    bool seatBeltFastened() const override { return isSealtBelt; }
    engine::GameObject* startButtonShown() const override;
    engine::GameObject* headlightButtonShown() const override;

    static void reflect(engine::Reflector<GamePlay>& r);

private:
    // The headlight button says whether the lights are on, in its colour and its label.
    void showHeadlightState();
    engine::Routine timerTick();
    void showTime();
    void freezeBus(bool state);
    void setMinimapShown(bool shown);
    void hideBusAndEnvironment();
    void endLevel(bool won);
    engine::Routine racingOutcome(bool won);
    void finishOutcome(bool won);
    void sendLevelEvent(const char* const (&prefixes)[kModeCount]);
};

} // namespace game
