/*
 * Runs a drive from the opening panel to its outcome: it switches on the chosen level and bus,
 * starts the clock, in racing after a countdown, and ends in a win or a fail. Level, bus and mode
 * come in through the shared values in constant, and the buttons after a win write the next choice
 * back there. Both outcomes pass through endLevel, which stops scaled time, so what follows it has
 * to wait in real time. The flag once marks a finished drive, and oncevaluesetting keeps the step
 * to the next level from being taken twice.
 */
#include "game/level/GamePlay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/adsManager.h"
#include "game/analytics/FbAnalytics.h"
#include "game/environment/EnvirnmentController.h"
#include "game/level/level_rules.h"
#include "game/state/GameManager.h"
#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/soundManager.h"
#include "game/state/settings.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

// Analytics event prefixes by mode, the level number follows.
constexpr const char* kStartEvents[kModeCount] = {"Start_CareerMode_Day_LevelNo_", "Start_CareerMode_Night_LevelNo_",
                                                  "Start_RaceMode_LevelNo_"};
// Same mode order as kStartEvents, since sendLevelEvent indexes all three tables with mode - 1.
constexpr const char* kCompleteEvents[kModeCount] = {"Complete_CareerMode_Day_LevelNo_",
                                                     "Complete_CareerMode_Night_LevelNo_", "Complete_RaceMode_LevelNo_"};
constexpr const char* kFailedEvents[kModeCount] = {"Failed_CareerMode_Day_LevelNo_", "Failed_CareerMode_Night_LevelNo_",
                                                   "Failed_RaceMode_LevelNo_"};

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    // A reference that is not set is passed over, so a panel may be left out of the scene.
    if (object) object->setActive(active);
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->setText(text);
}

// What ends a level that way, and what to do the next time.
const char* failedReason(int mode) {
    // Racing has its own text; every other mode gets the wrong-way one.
    if (mode == kRacing) return "Beaten to the line or off the route: follow the blue line and cross the finish first.";
    return "Wrong way: follow the blue line on the map and the yellow arrows over the road.";
}

// "{0:00}:{1:00}" of whole minutes and whole seconds.
std::string minutesAndSeconds(float seconds) {
    // Both parts are cut down, not rounded: 125.7 s gives 2 whole minutes and 5.7 s left over,
    // shown as 02:05.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(std::fmod(seconds, 60.0f)));
    return text;
}

engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    // The number is used as the index as it stands, with no shift. An index outside the list and
    // an unset entry both give null, so callers test only the result.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- opening the level

void GamePlay::awake() {
    // Pausing and ending a level leave the time scale at 0, and a level opened after that would
    // stand still without this.
    gameObject().runtime().time().setTimeScale(1);
    // Racing has no day or night of its own, so one is drawn. The draw goes into the shared value,
    // not just the member, because the sky and the headlight button read it from there.
    if (constant::currentMode == kRacing) constant::additiveSceneDayNightIndex = engine::Random::range(kDayEnvironment, kNightEnvironment + 1);
    additiveSceneIndex = constant::additiveSceneDayNightIndex;
    // The environment's index doubles as the scene to load, and the additive mode keeps this scene
    // in place beside it.
    gameObject().runtime().loadScene(additiveSceneIndex, engine::LoadMode::Additive);
}

void GamePlay::onEnable() {
    additiveSceneIndex = constant::additiveSceneDayNightIndex;
    setActive(threeTwoOnePanel, false);
    isSealtBelt = false;
    totalcoins = 0;
    setText(Timetxt, minutesAndSeconds(0));
    // A fresh drive may be won or lost again.
    once = false;
    CutSceneCanvas(false);
    if (ParkingObject) {
        ParkingObject->setActive(false);
        if (ParkingFillerImage) ParkingFillerImage->setFillAmount(0);
    }
    setActive(controlPanel, false);
    setActive(startPanel, true);
    // Everything goes off before the chosen pair goes on, so a level or bus left active in the
    // scene does not stay beside it.
    for (auto* list : {&Nightlevels, &DayLevels, &Racinglevels, &players})
        for (auto& object : *list) setActive(object, false);
    levelNo = constant::currentLevel;
    playerNo = constant::currentPlayer;
    modeNumber = constant::currentMode;
    setText(Leveltxt, "LEVEL " + std::to_string(levelNo));
    engine::Console::log("playernumber selected..." + std::to_string(playerNo));
    // A mode that is none of the three gives null: no level is switched on, though the bus still
    // is.
    const std::vector<engine::Ref<engine::GameObject>>* levels = modeNumber == kRacing        ? &Racinglevels
                                                                 : modeNumber == kCareerNight ? &Nightlevels
                                                                 : modeNumber == kCareerDay   ? &DayLevels
                                                                                              : nullptr;
    if (levels)
        if (auto* level = entry(*levels, levelNo)) level->setActive(true);
    if (auto* bus = entry(players, playerNo)) bus->setActive(true);
    // Hiding first clears the medium banner that a pause or an outcome brings up; only the top
    // banner is shown while driving.
    hidebanner();
    showbanner();
    sendLevelEvent(kStartEvents);
    // This goes by the environment and not the mode, so a race that drew the night has the button
    // too.
    if (headlightbtn) headlightbtn->setActive(constant::additiveSceneDayNightIndex == kNightEnvironment);
    showHeadlightState();
}

// ---------------------------------------------------------------- start of a drive

void GamePlay::OkBtnPressed() {
    click();
    setActive(controlPanel, false);
    setActive(startPanel, false);
    auto* registry = GameManager::instance.get();
    if (!registry) return;
    // A level that opens with a cut scene keeps the start button hidden; the cut scene's end can
    // bring it up through the two-argument EnableDisableControls.
    if (registry->currentlevel && registry->currentlevel->opensWithCutScene()) {
        registry->currentlevel->EnableCutScenes(0);
        setActive(startEnginBtn, false);
    } else {
        setActive(startEnginBtn, true);
    }
}

void GamePlay::StartEnginPressed() {
    playSound(&soundManager::enginstart);
    setActive(startEnginBtn, false);
    // Career drives begin at once. A race only shows the countdown panel here, and its controls
    // and clock wait for OnCompleteThreeTwoOne.
    if (modeNumber != kRacing) {
        setActive(controlPanel, true);
        setMinimapShown(true);
        setActive(startEnginBtn, false);
        startTimeCounting();
    } else {
        setActive(threeTwoOnePanel, true);
    }
}

void GamePlay::OnCompleteThreeTwoOne() {
    auto* registry = GameManager::instance.get();
    // Opponents are released in the same call that gives the player the controls, so neither gets
    // a head start.
    if (registry && registry->opponentController) registry->opponentController->enableDisablePathFollower(true);
    setActive(controlPanel, true);
    setMinimapShown(true);
    setActive(startEnginBtn, false);
    startTimeCounting();
}

// Call this once per drive: each call starts another timerTick, and two of them would both take
// time off LevelTime.
void GamePlay::startTimeCounting() {
    auto* registry = GameManager::instance.get();
    // Without a current level, LevelTime keeps the value it already has.
    if (registry && registry->currentlevel) LevelTime = registry->currentlevel->timeLimit();
    startRoutine(timerTick());
}

engine::Routine GamePlay::timerTick() {
    // Scaled waits: the timer stands still while the game is paused or over.
    for (;;) {
        co_await engine::waitScaled(0.01);
        // Running out ends the routine with the clock at 00:00; no outcome is declared from here.
        if (LevelTime <= 0) {
            setText(Timetxt, minutesAndSeconds(0));
            co_return;
        }
        LevelTime -= static_cast<float>(gameObject().runtime().time().deltaTime());
        showTime();
    }
}

// The last step can carry LevelTime below zero, say from 0.01 to -0.006, and the clock must not
// show a negative time.
void GamePlay::showTime() { setText(Timetxt, minutesAndSeconds(LevelTime > 0 ? LevelTime : 0)); }

// ---------------------------------------------------------------- pause, home, restart

void GamePlay::PausebtnPressed() {
    click();
    // Scaled waits stop from here on. The interstitial asked for below still comes, because
    // waitToShowAds counts real time.
    gameObject().runtime().time().setTimeScale(0);
    setActive(pausePanel, true);
    showlargebanner();
    showIntersitial(false);
}

void GamePlay::ResumeBtnPressed() {
    // Hiding removes both banner sizes, so the top one has to be shown again afterwards.
    hidebanner();
    showbanner();
    click();
    gameObject().runtime().time().setTimeScale(1);
    setActive(pausePanel, false);
}

void GamePlay::homebtnpressed() {
    click();
    // Leaving a finished level: the menu opens on the level list, where the next level waits. A
    // won level opens the next one there as the next button would, so a win is never lost by
    // going home; the level to play stays the player's choice in the list.
    if (once) constant::isLevelSelectionFromGamePlay = true;
    // Coins above 0 mark a win, since onEnable clears them and a fail pays none. The shared flag
    // keeps the next button and this one from both moving the progress on.
    if (once && totalcoins > 0 && !oncevaluesetting) {
        oncevaluesetting = true;
        // setValue also moves currentLevel on. After a win on level 4 the unlocks it wrote stay,
        // but currentLevel is put back to 4.
        const int level = constant::currentLevel;
        setValue();
        constant::currentLevel = level;
    }
    setActive(loadingPanel, true);
}

void GamePlay::Restartbtn() {
    click();
    setActive(restartLoadingPanel, true);
}

// ---------------------------------------------------------------- controls

void GamePlay::freezeBus(bool state) {
    auto* registry = GameManager::instance.get();
    // The argument reads the other way round from the name: true clears the kinematic flag and
    // lets physics move the bus, false holds it in place.
    if (registry && registry->playerController && registry->playerController->rb)
        registry->playerController->rb->setKinematic(!state);
}

void GamePlay::setMinimapShown(bool shown) {
    // The map is hidden by scaling it to zero, so its object stays active while it cannot be seen.
    float s = shown ? 1.0f : 0.0f;
    if (minimap) minimap->transform().setLocalScale({s, s, s});
}

// Bus, control panel, minimap and chase camera change together, with the fade switched on in both
// directions. Use DisableControlswithoutCamera where the camera must stay as it is.
void GamePlay::EnableDisableControls(bool state) {
    activeFaidinout(true);
    freezeBus(state);
    setActive(controlPanel, state);
    setMinimapShown(state);
    setActive(chaseCamera, state);
}

// Here the chase camera follows the second argument, not the first. With (false, true) the bus is
// held and the controls are hidden, yet the start button and the camera are on.
void GamePlay::EnableDisableControls(bool state, bool IsStartEnginbtn) {
    activeFaidinout(true);
    freezeBus(state);
    setActive(controlPanel, state);
    setMinimapShown(state);
    setActive(startEnginBtn, IsStartEnginbtn);
    setActive(chaseCamera, IsStartEnginbtn);
}

void GamePlay::DisableControlswithoutCamera(bool state) {
    activeFaidinout(true);
    freezeBus(state);
    setActive(controlPanel, state);
    setMinimapShown(state);
}

void GamePlay::activeFaidinout(bool state) { setActive(fadeinout, state); }

// The hierarchy counts: a panel that is on under a parent that is off is not shown.
bool GamePlay::controlsShown() const { return controlPanel && controlPanel->activeInHierarchy(); }

engine::GameObject* GamePlay::startButtonShown() const {
    // The opening panel takes precedence over the engine button when both are up.
    if (startPanel && startPanel->activeInHierarchy()) return startPanel.get();
    if (startEnginBtn && startEnginBtn->activeInHierarchy()) return startEnginBtn.get();
    return nullptr;
}

engine::GameObject* GamePlay::headlightButtonShown() const {
    return headlightbtn && headlightbtn->activeInHierarchy() ? headlightbtn.get() : nullptr;
}

engine::GameObject* GamePlay::busObject(int number) const { return entry(players, number); }

void GamePlay::CutSceneCanvas(bool state) { setActive(cutSceneActiveimages, state); }

// ---------------------------------------------------------------- sounds and ads

void GamePlay::click() {
    if (soundManager::instance) soundManager::instance->Click();
}

void GamePlay::hidebanner() {
    if (auto* ads = adsManager::instance.get()) {
        ads->HideBanner();
        ads->HideMediumBanner();
    }
}

void GamePlay::showbanner() {
    if (auto* ads = adsManager::instance.get()) ads->ShowBanner(engine::ads::AdSize::smartBanner(), engine::ads::AdPosition::Top);
}

void GamePlay::showlargebanner() {
    if (auto* ads = adsManager::instance.get())
        ads->ShowMediumBanner(engine::ads::AdSize::mediumRectangle(), engine::ads::AdPosition::BottomRight);
}

void GamePlay::showIntersitial(bool isrewardedIntersitial) { startRoutine(waitToShowAds(isrewardedIntersitial)); }

engine::Routine GamePlay::waitToShowAds(bool isrewardedIntersitial) {
    // Real time is needed because this follows a pause or an outcome, both of which set the time
    // scale to 0.
    co_await engine::waitReal(0.5);
    // The manager is fetched after the wait, so a pointer from half a second ago is not used.
    auto* ads = adsManager::instance.get();
    if (!ads) co_return;
    if (isrewardedIntersitial) {
        // The ad may end after this component has gone, so the callback holds a Ref and tests it
        // instead of capturing this.
        engine::Ref<GamePlay> self(this);
        ads->ShowRewardedIntersitital([self] { if (self) self->rewardedintersitialComplete(); }, "GET 2X COINS", true);
    } else {
        ads->ShowIntersitial();
    }
}

void GamePlay::showRewarded() {
    engine::Ref<GamePlay> self(this);
    if (auto* ads = adsManager::instance.get()) ads->ShowRewarded([self] { if (self) self->Rewardedcomplete(); });
}

void GamePlay::Rewardedcomplete() { engine::Console::log(".............................."); }

// ---------------------------------------------------------------- outcome

void GamePlay::setAnalaytics(const std::string& logvalue) {
    if (FbAnalytics::Instance) FbAnalytics::Instance->LogEvent(logvalue);
}

void GamePlay::sendLevelEvent(const char* const (&prefixes)[kModeCount]) {
    int mode = constant::currentMode;
    // This bound protects the index below: the tables have kModeCount entries and mode - 1 must
    // fall inside them.
    if (mode < kCareerDay || mode > kModeCount) return;
    // A race won on level 4 has mode 3 and takes entry 2, which gives Complete_RaceMode_LevelNo_4.
    setAnalaytics(prefixes[mode - 1] + std::to_string(constant::currentLevel));
}

void GamePlay::hideBusAndEnvironment() {
    auto* registry = GameManager::instance.get();
    if (!registry) return;
    if (registry->playerController) registry->playerController->gameObject().setActive(false);
    if (registry->envirnmentconroller && registry->envirnmentconroller->Envirnment)
        registry->envirnmentconroller->Envirnment->setActive(false);
}

void GamePlay::coinsSetting() {
    int parts[3];
    // The three parts are drawn separately and shown on their own labels, so the total has to be
    // their sum and not a draw of its own.
    for (int i = 0; i < 3; ++i) parts[i] = engine::Random::range(kRewardParts[i].low, kRewardParts[i].high);
    totalcoins = parts[0] + parts[1] + parts[2];
    // The coins are stored right away, before any panel or ad, so closing the game on the outcome
    // screen does not lose them.
    changeStoredCoins(totalcoins);
    setText(coinscollectedtxt, std::to_string(parts[0]));
    setText(rewardCollectedtxt, std::to_string(parts[1]));
    setText(Failedtimetxt, std::to_string(parts[2]));
    setText(totalCoinsCollectedtxt, std::to_string(totalcoins));
}

void GamePlay::winGame() { endLevel(true); }

void GamePlay::FailedGame() { endLevel(false); }

// Win and fail take the same steps: only a win pays, and each has its own panels and ad.
void GamePlay::endLevel(bool won) {
    // Win and fail share one flag, so a finish and a fail arriving close together cannot both pay,
    // report and open panels.
    if (!takeOutcome(once)) return;
    if (won)
        coinsSetting();
    else
        setText(failedReasontxt, failedReason(constant::currentMode));
    // This stops the drive's clock as well, since timerTick waits in scaled time.
    gameObject().runtime().time().setTimeScale(0);
    sendLevelEvent(won ? kCompleteEvents : kFailedEvents);
    // A race shows an in-between panel first, and racingOutcome then does the two closing steps
    // itself, hence the return.
    if (constant::currentMode == kRacing) {
        startRoutine(won ? waitSomeTimeToCompletelevelPanel() : waitsometimetoFailed());
        return;
    }
    setActive(won ? levelCompletePanel : levelFailedPanel, true);
    finishOutcome(won);
}

engine::Routine GamePlay::waitSomeTimeToCompletelevelPanel() { return racingOutcome(true); }

engine::Routine GamePlay::waitsometimetoFailed() { return racingOutcome(false); }

engine::Routine GamePlay::racingOutcome(bool won) {
    // Real-time wait: the game already stands still.
    const engine::Ref<engine::GameObject>& before = won ? beforeLevelComplete : beforeLevelFailed;
    setActive(before, true);
    co_await engine::waitReal(2);
    // The final panel goes on before the earlier one goes off, so there is no moment without
    // either.
    setActive(won ? levelCompletePanel : levelFailedPanel, true);
    setActive(before, false);
    // The bus and the environment are hidden only now, so they stay active during the two seconds
    // above.
    finishOutcome(won);
}

void GamePlay::finishOutcome(bool won) {
    hideBusAndEnvironment();
    showlargebanner();
    // a win offers to double the reward, a fail shows an interstitial
    showIntersitial(won);
}

void GamePlay::rewardedintersitialComplete() {
    // The win has already paid totalcoins once, so the same amount is added again before the
    // figure is doubled. A win of 200 has stored 200, gets 200 more here and shows 400; doubling
    // first would pay 600 in all.
    changeStoredCoins(totalcoins);
    totalcoins = doubledReward(totalcoins);
    setText(totalCoinsCollectedtxt, std::to_string(totalcoins));
    coinsDoubled.invoke();
}

void GamePlay::nextbtnpressed() {
    click();
    gameObject().runtime().time().setTimeScale(1);
    // A second press, or one after home has already taken the step, would move on one level too
    // many.
    if (oncevaluesetting) return;
    oncevaluesetting = true;
    // decided on the level just won, before the step moves on
    bool offerNextBus = offersNextBus(constant::currentMode, constant::currentLevel);
    setValue();
    // With no bus to offer, the next level loads straight away. Otherwise the loading waits behind
    // the offer panel, whose close button opens the same loading panel.
    if (!offerNextBus) {
        setActive(restartLoadingPanel, true);
        return;
    }
    setNextTruckvalue();
    setActive(WatchadstoTryPanel, true);
    setActive(levelCompletePanel, false);
}

void GamePlay::setValue() {
    const int mode = constant::currentMode;
    // The highest level reached so far goes in with the level and mode, as it takes part in
    // deciding whether this win unlocks anything.
    const NextLevel next = nextLevelAfterWin(constant::currentLevel, mode, constant::getPrefValue(constant::unlockLevel, mode));
    // When the rule asks for a draw, a random level is played next, but the unlock below still
    // uses next.level and not the drawn number.
    constant::currentLevel = next.drawn ? engine::Random::range(1, constant::totallevel) : next.level;
    // A replay that opens nothing new stops here and leaves the stored progress as it was.
    if (!next.unlock) return;
    constant::setPrefValue(constant::unlockLevel, next.level, mode, 1);
    // Mode progress: the highest level reached in this mode (replays below it write no locks).
    constant::setPrefValue(constant::unlockLevel, next.level, mode);
    if (next.unlocksMode) constant::setPrefValue(constant::Mode, 1, 1);
}

void GamePlay::setNextTruckvalue() {
    int bus = nextBus(constant::currentPlayer);
    // A bus without a picture gives a null sprite, which is then set on both icons.
    std::shared_ptr<engine::Sprite> icon = bus >= 0 && bus < static_cast<int>(truckSprites.size()) ? truckSprites[bus] : nullptr;
    if (currentTruckSelectionicon) currentTruckSelectionicon->setSprite(icon);
    if (iconforCongration) iconforCongration->setSprite(icon);
}

void GamePlay::watchadsToTryTruckButtonPressed() {
    click();
    engine::Ref<GamePlay> self(this);
    // Nothing is unlocked by the press itself; without an ads manager it only clicks.
    if (auto* ads = adsManager::instance.get())
        ads->ShowRewarded([self] { if (self) self->onRewardedCompleteTounlockTruck(); });
}

void GamePlay::onRewardedCompleteTounlockTruck() {
    // The bus is worked out again from currentPlayer, which must not change while the offer is up,
    // or the player would get another bus than the icon showed. The choice goes only into the
    // shared value, so it takes effect when the next level opens.
    constant::currentPlayer = nextBus(constant::currentPlayer);
    setActive(CongratulationPanel, true);
    setActive(WatchadstoTryPanel, false);
}

void GamePlay::watchadstoclosebtnpressed() {
    click();
    // Turning the offer down leaves currentPlayer alone, so the next level starts with the same
    // bus.
    setActive(restartLoadingPanel, true);
    setActive(WatchadstoTryPanel, false);
}

void GamePlay::reflect(engine::Reflector<GamePlay>& r) {
    // EnableDisableControls is overloaded, and its address alone would be ambiguous; the typed
    // pointer picks the version with one argument.
    void (GamePlay::*controls)(bool) = &GamePlay::EnableDisableControls;
    r.field("levelNo", &GamePlay::levelNo)
        .field("playerNo", &GamePlay::playerNo)
        .field("modeNumber", &GamePlay::modeNumber)
        .field("additiveSceneIndex", &GamePlay::additiveSceneIndex)
        .field("startPanel", &GamePlay::startPanel)
        .field("pausePanel", &GamePlay::pausePanel)
        .field("levelCompletePanel", &GamePlay::levelCompletePanel)
        .field("levelFailedPanel", &GamePlay::levelFailedPanel)
        .field("failedReasontxt", &GamePlay::failedReasontxt)
        .field("loadingPanel", &GamePlay::loadingPanel)
        .field("restartLoadingPanel", &GamePlay::restartLoadingPanel)
        .field("beforeLevelComplete", &GamePlay::beforeLevelComplete)
        .field("beforeLevelFailed", &GamePlay::beforeLevelFailed)
        .field("threeTwoOnePanel", &GamePlay::threeTwoOnePanel)
        .field("DayLevels", &GamePlay::DayLevels)
        .field("Nightlevels", &GamePlay::Nightlevels)
        .field("Racinglevels", &GamePlay::Racinglevels)
        .field("players", &GamePlay::players)
        .field("headlightbtn", &GamePlay::headlightbtn)
        .field("once", &GamePlay::once)
        .field("controlPanel", &GamePlay::controlPanel)
        .field("minimap", &GamePlay::minimap)
        .field("startEnginBtn", &GamePlay::startEnginBtn)
        .field("chaseCamera", &GamePlay::chaseCamera)
        .field("fadeinout", &GamePlay::fadeinout)
        .field("cutSceneActiveimages", &GamePlay::cutSceneActiveimages)
        .field("LevelTime", &GamePlay::LevelTime)
        .field("Timetxt", &GamePlay::Timetxt)
        .field("Leveltxt", &GamePlay::Leveltxt)
        .field("coinscollectedtxt", &GamePlay::coinscollectedtxt)
        .field("rewardCollectedtxt", &GamePlay::rewardCollectedtxt)
        .field("Failedtimetxt", &GamePlay::Failedtimetxt)
        .field("totalCoinsCollectedtxt", &GamePlay::totalCoinsCollectedtxt)
        .field("totalcoins", &GamePlay::totalcoins)
        .field("coinsDoubled", &GamePlay::coinsDoubled)
        .field("oncevaluesetting", &GamePlay::oncevaluesetting)
        .field("currentTruckSelectionicon", &GamePlay::currentTruckSelectionicon)
        .field("iconforCongration", &GamePlay::iconforCongration)
        .field("truckSprites", &GamePlay::truckSprites)
        .field("WatchadstoTryPanel", &GamePlay::WatchadstoTryPanel)
        .field("CongratulationPanel", &GamePlay::CongratulationPanel)
        .field("ParkingObject", &GamePlay::ParkingObject)
        .field("ParkingFillerImage", &GamePlay::ParkingFillerImage)
        .field("isSealtBelt", &GamePlay::isSealtBelt)
        .field("FillingSpeed", &GamePlay::FillingSpeed)
        .field("sealtbelt", &GamePlay::sealtbelt)
        .field("sealtbeltGreen", &GamePlay::sealtbeltGreen)
        .field("sealtbeltRed", &GamePlay::sealtbeltRed)
        .field("sealtbeltPopUp", &GamePlay::sealtbeltPopUp)
        .field("sealtbeltOk", &GamePlay::sealtbeltOk)
        .field("sealtbeltOpen", &GamePlay::sealtbeltOpen)
        .field("seatBeltPanel", &GamePlay::seatBeltPanel)
        .field("seatBeltHeader", &GamePlay::seatBeltHeader)
        .field("seatBeltDetail", &GamePlay::seatBeltDetail)
        .field("seatBeltReward", &GamePlay::seatBeltReward)
        .field("hornplay", &GamePlay::hornplay)
        .method("SeatBeltPressed", &GamePlay::SeatBeltPressed)
        .method("SetSeatBeltDetails", &GamePlay::SetSeatBeltDetails)
        .method("busHorn", &GamePlay::busHorn)
        .method("headlightbtnpressed", &GamePlay::headlightbtnpressed)
        .method("ParkingStartFiller", &GamePlay::ParkingStartFiller)
        .method("OnFillingComplete", &GamePlay::OnFillingComplete)
        .method("resetPlayer", &GamePlay::resetPlayer)
        .method("ResponePositonPlayer", &GamePlay::ResponePositonPlayer)
        .method("OkBtnPressed", &GamePlay::OkBtnPressed)
        .method("StartEnginPressed", &GamePlay::StartEnginPressed)
        .method("PausebtnPressed", &GamePlay::PausebtnPressed)
        .method("ResumeBtnPressed", &GamePlay::ResumeBtnPressed)
        .method("homebtnpressed", &GamePlay::homebtnpressed)
        .method("Restartbtn", &GamePlay::Restartbtn)
        .method("nextbtnpressed", &GamePlay::nextbtnpressed)
        .method("watchadsToTryTruckButtonPressed", &GamePlay::watchadsToTryTruckButtonPressed)
        .method("watchadstoclosebtnpressed", &GamePlay::watchadstoclosebtnpressed)
        .method("showRewarded", &GamePlay::showRewarded)
        .method("winGame", &GamePlay::winGame)
        .method("FailedGame", &GamePlay::FailedGame)
        .method("EnableDisableControls", controls)
        .method("DisableControlswithoutCamera", &GamePlay::DisableControlswithoutCamera)
        .method("activeFaidinout", &GamePlay::activeFaidinout)
        .method("CutSceneCanvas", &GamePlay::CutSceneCanvas)
        .method("click", &GamePlay::click);
}

// ---------------------------------------------------------------- driving duties

void GamePlay::SeatBeltPressed() {
    // The press only flips the state and the pictures. Coins change later, in SetSeatBeltDetails.
    isSealtBelt = !isSealtBelt;
    if (sealtbelt) sealtbelt->setSprite(isSealtBelt ? sealtbeltGreen : sealtbeltRed);
    if (sealtbeltPopUp) {
        sealtbeltPopUp->setSprite(isSealtBelt ? sealtbeltOk : sealtbeltOpen);
        sealtbeltPopUp->gameObject().setActive(true);
    }
    // each press hides the pop-up 3 s later, even one shown by a later press
    startRoutine(disableSealtBelt());
}

engine::Routine GamePlay::disableSealtBelt() {
    co_await engine::waitScaled(3);
    if (sealtbeltPopUp) sealtbeltPopUp->gameObject().setActive(false);
}

void GamePlay::SetSeatBeltDetails() {
    // The state is read once, so texts, colour, coins and sound all agree.
    bool belted = isSealtBelt;
    engine::Color cue = Settings::of(gameObject().runtime()).cueColour(belted);
    setText(seatBeltHeader, belted ? "A Good Driver" : "Traffic Violation");
    setText(seatBeltDetail, belted ? "Driving with Seat Belt" : "Driving without Seat Belt");
    setText(seatBeltReward, belted ? "Reward: $100" : "Fined: $50");
    if (seatBeltHeader) seatBeltHeader->setColor(cue);
    if (seatBeltReward) seatBeltReward->setColor(cue);
    // These amounts are also written out in the reward text above and have to be changed together
    // with it.
    changeStoredCoins(belted ? 100 : -50);
    playSound(belted ? &soundManager::goodJob : &soundManager::trafficViolation);
    setActive(seatBeltPanel, true);
    startRoutine(waitForSomeTime());
}

engine::Routine GamePlay::waitForSomeTime() {
    // The wait is scaled, so a pause keeps the verdict on screen for longer.
    co_await engine::waitScaled(3);
    setActive(seatBeltPanel, false);
}

void GamePlay::busHorn() {
    // While the flag is up further presses are dropped, so the horn sounds at most once a second.
    if (hornplay) return;
    hornplay = true;
    startRoutine(waitHornComplete());
    playSound(&soundManager::bushorn);
}

engine::Routine GamePlay::waitHornComplete() {
    // In real time the horn becomes free again after a second even if the game is paused
    // meanwhile.
    co_await engine::waitReal(1);
    hornplay = false;
}

void GamePlay::headlightbtnpressed() {
    click();
    auto* registry = GameManager::instance.get();
    if (registry && registry->playerController) registry->playerController->headlightsControls();
    // This must follow the switch above, because the button is drawn from the bus's own
    // headlighton.
    showHeadlightState();
}

void GamePlay::showHeadlightState() {
    if (!headlightbtn) return;
    auto* registry = GameManager::instance.get();
    // With no bus to ask, the lights count as off.
    const bool on = registry && registry->playerController && registry->playerController->headlighton;
    // warm lamp yellow when lit, the grey of a switched-off lamp otherwise
    if (auto* image = headlightbtn->getComponent<engine::Image>())
        image->setColor(on ? engine::Color{1, 0.85f, 0.3f, 1} : engine::Color{0.55f, 0.57f, 0.6f, 1});
    // Only direct children are searched for labels; a text nested deeper keeps its old words.
    for (engine::Transform* child : headlightbtn->transform().children())
        if (auto* label = child->gameObject().getComponent<engine::Text>()) label->setText(on ? "LIGHTS ON" : "LIGHTS OFF");
}

void GamePlay::ParkingStartFiller(engine::GameObject* activeobjectaftercomplete) {
    setActive(ParkingObject, true);
    if (!ParkingFillerImage) return;
    // The bar is emptied first, so a second parking starts from 0 and not from the full bar of the
    // first.
    ParkingFillerImage->setFillAmount(0);
    // Both references are tested when the tween ends, as this component or the object to switch on
    // may be gone by then.
    engine::Ref<GamePlay> self(this);
    engine::Ref<engine::GameObject> after(activeobjectaftercomplete);
    engine::tweenFillAmount(engine::tweens(), *ParkingFillerImage, 1, FillingSpeed).onComplete([self, after] {
        if (self) self->OnFillingComplete(after.get());
    });
}

void GamePlay::OnFillingComplete(engine::GameObject* activeobjectaftercomplete) {
    // The parking display goes away even when there is no object to switch on next.
    setActive(ParkingObject, false);
    if (activeobjectaftercomplete) activeobjectaftercomplete->setActive(true);
}

void GamePlay::resetPlayer() {
    activeFaidinout(true);
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->playerController) return;
    engine::Transform& bus = registry->playerController->transform();
    // The shift is added along fixed axes, whichever way the bus faces: (10, 0, 20) becomes (15,
    // 1, 25). The extra 1 lifts it as it moves aside.
    bus.setPosition(bus.position() + engine::Vec3(5, 1, 5));
}

void GamePlay::ResponePositonPlayer() {
    // Where the bus goes back to is left to the current level; without one the call does nothing.
    if (auto* registry = GameManager::instance.get(); registry && registry->currentlevel) registry->currentlevel->Respwon();
}

} // namespace game
