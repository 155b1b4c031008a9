/*
 * Lets the player step through buses, buy one with coins or watch an ad for coins or a trial.
 * `currectchar` is the shared selection: the arrows and `onEnable` change it, and
 * `Onoffallcharcters` then brings the models, property panel, camera and price into line with it.
 * Purchases and coin rewards change the stored coins and then refresh the on-screen label. The
 * trial path ends by opening the level selection and switching this object off.
 */
#include "game/menus/charcterSelection.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/rewarded_pattern.h"
#include "game/state/ShowCoins.h"
#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/state/soundManager.h"

namespace game {
namespace {

// Gives null for an index out of range or an empty reference, so lists of different lengths can
// share one bus number.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace

void charcterSelection::onEnable() {
    // Models are switched on first, because the selection step below works on their bodies.
    setModelsActive(true);
    if (notEnoughcoinsPanel) notEnoughcoinsPanel->setActive(false);
    currectchar = 1;
    Onoffallcharcters(currectchar);
    // The selection step leaves every other bus frozen, so this has to come after it to release
    // them all when the garage opens.
    setKinematicAll(false);
}

void charcterSelection::onDisable() {
    // Models and property panels are hidden explicitly here instead of being left to follow this
    // object.
    setModelsActive(false);
    for (auto& panel : propertiesPanel)
        if (panel) panel->setActive(false);
}

void charcterSelection::setModelsActive(bool active) {
    for (auto& body : players)
        if (body) body->gameObject().setActive(active);
}

void charcterSelection::setKinematicAll(bool kinematic) {
    for (auto& body : players)
        if (body) body->setKinematic(kinematic);
}

// Freezes all the buses, then frees just the chosen one, so that only it moves when the selection
// changes.
void charcterSelection::Onoffallcharcters(int bus) {
    setKinematicAll(true);
    for (auto& panel : propertiesPanel)
        if (panel) panel->setActive(false);
    // The camera point comes from `currectchar` and the rest from `bus`; callers here pass
    // `currectchar`, so the two agree.
    if (engine::Transform* point = at(playerCameraPosition, currectchar); point && Camerapos) {
        auto& tweens = engine::tweens();
        tweens.moveLocal(*Camerapos, point->localPosition(), cameraspeed);
        tweens.rotateLocal(*Camerapos, point->eulerAngles(), cameraspeed);
    }
    if (engine::Rigidbody* body = at(players, bus)) {
        engine::Transform& t = body->transform();
        // Raised while still frozen and released afterwards, so physics takes over from the higher
        // position. Each call lifts the bus again, including the one after a purchase.
        t.setPosition(t.position() + engine::Vec3(0, hightvalueforeffect, 0));
        body->setKinematic(false);
        body->gameObject().setActive(true);
    }
    if (engine::GameObject* panel = at(propertiesPanel, bus)) panel->setActive(true);
    // A bus without a price leaves the earlier text in place.
    if (pricetxt && bus >= 0 && bus < static_cast<int>(prices.size())) pricetxt->setText(std::to_string(prices[static_cast<size_t>(bus)]));
}

void charcterSelection::click() {
    if (auto* sound = soundManager::instance.get()) sound->Click();
}

void charcterSelection::nextArrowPressed() {
    click();
    // Entry 0 is never selected by the arrows. With 4 entries the choice runs 1, 2, 3 and back to
    // 1.
    if (++currectchar >= static_cast<int>(players.size())) currectchar = 1;
    Onoffallcharcters(currectchar);
}

void charcterSelection::PreArrowPressed() {
    click();
    // The same ring backwards: from 1 the index drops to 0 and jumps to the last entry, 3 when
    // there are 4.
    if (--currectchar <= 0) currectchar = static_cast<int>(players.size()) - 1;
    Onoffallcharcters(currectchar);
}

void charcterSelection::BuybtnPressed() {
    click();
    const int coins = constant::getPrefValue(constant::coins);
    // The price list can be shorter than the bus list, so the index is checked before it is used;
    // nothing is charged on this path.
    if (currectchar < 0 || currectchar >= static_cast<int>(prices.size())) {
        engine::Console::log("charcterSelection: no price for bus " + std::to_string(currectchar));
        return;
    }
    const int price = prices[static_cast<size_t>(currectchar)];
    // Having exactly the price is enough: 500 coins buy a bus that costs 500.
    if (coins < price) {
        if (notEnoughcoinsPanel) notEnoughcoinsPanel->setActive(true);
        engine::Console::log("not coins");
        return;
    }
    changeStoredCoins(-price);
    constant::setPrefValue(constant::unlockCharcter, 1, currectchar);
    // The label does not follow the stored amount by itself here, so it is refreshed after each
    // change.
    refreshCoins();
    Onoffallcharcters(currectchar);
}

void charcterSelection::backnotEnghcoins() {
    click();
    if (notEnoughcoinsPanel) notEnoughcoinsPanel->setActive(false);
}

void charcterSelection::watachadstogetCoins() {
    click();
    engine::Ref<charcterSelection> self(this);
    // The coins are added only in the callback, which does nothing if this component is gone by
    // then.
    showRewardedPattern([self] {
        if (self) self->oncoinsRewardedComplete();
    });
}

void charcterSelection::WatchAdTOTryTrcuk() {
    click();
    engine::Ref<charcterSelection> self(this);
    showRewardedPattern([self] {
        if (self) self->onWatchAdCompleteTryTruck();
    });
}

void charcterSelection::oncoinsRewardedComplete() {
    changeStoredCoins(kRewardCoins);
    refreshCoins();
}

void charcterSelection::refreshCoins() {
    if (auto* label = gameObject().runtime().findObjectOfType<ShowCoins>()) label->showCoins();
}

void charcterSelection::onWatchAdCompleteTryTruck() {
    // The icon changes only when the list has an entry for this bus; the congratulation runs
    // either way. Nothing is stored, so the trial leaves coins and unlocks as they were.
    if (!tryTruckIcon.empty() && truckIcon && currectchar >= 0 && currectchar < static_cast<int>(tryTruckIcon.size()))
        truckIcon->setSprite(tryTruckIcon[static_cast<size_t>(currectchar)]);
    if (CongratulationPanel) CongratulationPanel->setActive(true);
    startRoutine(congratulate());
}

engine::Routine charcterSelection::congratulate() {
    // A real-time wait, so the panel closes on schedule whatever the time scale is.
    co_await engine::waitReal(kCongratulationSeconds);
    if (CongratulationPanel) CongratulationPanel->setActive(false);
    if (levelselection) levelselection->setActive(true);
    // Switching itself off comes last, once the level selection is up, so no later step depends on
    // this object being active.
    gameObject().setActive(false);
}

void charcterSelection::reflect(engine::Reflector<charcterSelection>& r) {
    r.field("players", &charcterSelection::players)
        .field("propertiesPanel", &charcterSelection::propertiesPanel)
        .field("prices", &charcterSelection::prices)
        .field("pricetxt", &charcterSelection::pricetxt)
        .field("notEnoughcoinsPanel", &charcterSelection::notEnoughcoinsPanel)
        .field("hightvalueforeffect", &charcterSelection::hightvalueforeffect)
        .field("playerCameraPosition", &charcterSelection::playerCameraPosition)
        .field("cameraspeed", &charcterSelection::cameraspeed)
        .field("Camerapos", &charcterSelection::Camerapos)
        .field("CongratulationPanel", &charcterSelection::CongratulationPanel)
        .field("truckIcon", &charcterSelection::truckIcon)
        .field("tryTruckIcon", &charcterSelection::tryTruckIcon)
        .field("levelselection", &charcterSelection::levelselection)
        .method("nextArrowPressed", &charcterSelection::nextArrowPressed)
        .method("PreArrowPressed", &charcterSelection::PreArrowPressed)
        .method("BuybtnPressed", &charcterSelection::BuybtnPressed)
        .method("backnotEnghcoins", &charcterSelection::backnotEnghcoins)
        .method("watachadstogetCoins", &charcterSelection::watachadstogetCoins)
        .method("WatchAdTOTryTrcuk", &charcterSelection::WatchAdTOTryTrcuk)
        .method("click", &charcterSelection::click)
        .method("oncoinsRewardedComplete", &charcterSelection::oncoinsRewardedComplete)
        .method("onWatchAdCompleteTryTruck", &charcterSelection::onWatchAdCompleteTryTruck);
}

} // namespace game
