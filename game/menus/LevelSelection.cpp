/*
 * Shows for each level either its open or its locked button, according to the stored unlock value
 * for the current mode. `activeLevel` does the whole pass and can be run again at will, because
 * `rewire` swaps the click handlers instead of piling them up. A click on a locked level leads
 * through a rewarded ad to a stored unlock and a fresh pass; a click on an open one records the
 * level and brings up the loading panel.
 */
#include "game/menus/LevelSelection.h"

#include <string>

#include "engine/core/console.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/ui/button.h"
#include "game/ads/adsManager.h"
#include "game/menus/rewarded_pattern.h"
#include "game/state/constant.h"

namespace game {
namespace {

// Gives null both for an index outside the list and for an empty reference, so callers have a
// single case to test.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace

// Without removing the earlier listener, every pass would add one more and a single click would
// run the action several times. The record is cleared before the button lookup, so an object
// without a button leaves no old id behind.
void LevelSelection::rewire(engine::GameObject* object, Handler& handler, std::function<void()> action) {
    if (engine::Button* earlier = handler.button.get()) earlier->onClick().removeListener(handler.id);
    handler = {};
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->setInteractable(true);
    handler.button = button;
    handler.id = button->onClick().addListener(std::move(action));
}

void LevelSelection::onEnable() { activeLevel(); }

void LevelSelection::activeLevel() {
    if (lockedlevels.empty()) return;
    // Levels count from 1 and index the lists directly, so 10 levels need 11 entries.
    const size_t needed = static_cast<size_t>(constant::totallevel) + 1;
    if ((unlocklevels.size() < needed || lockedlevels.size() < needed) && !warnedShortLists_) {
        warnedShortLists_ = true;
        engine::Console::log("LevelSelection on \"" + gameObject().name() + "\": the level lists need " +
                             std::to_string(needed) + " entries; levels without one are left as they are");
    }
    // The click handlers hold this reference and test it when they run, instead of relying on a
    // bare `this`.
    engine::Ref<LevelSelection> self(this);
    // Resizing keeps the records already there, and `rewire` needs their listener ids to remove
    // the old handlers.
    handlers_.resize(static_cast<size_t>(constant::totallevel) + 1);
    for (int level = 1; level <= constant::totallevel; ++level) {
        engine::GameObject* locked = entry(lockedlevels, level);
        engine::GameObject* unlocked = entry(unlocklevels, level);
        auto& handlers = handlers_[static_cast<size_t>(level)];
        rewire(locked, handlers.locked, [self, level] {
            if (self) self->watchadstounlock(level);
        });
        // Any stored value other than 1 counts as locked. The open button gets its handler only in
        // this branch, so a newly unlocked level needs another pass.
        if (constant::getPrefValue(constant::unlockLevel, level, constant::currentMode) == 1) {
            if (unlocked) unlocked->setActive(true);
            rewire(unlocked, handlers.unlocked, [self, level] {
                if (self) self->levelbtnclicked(level);
            });
            if (locked) locked->setActive(false);
        } else {
            if (unlocked) unlocked->setActive(false);
            if (locked) locked->setActive(true);
        }
    }
}

void LevelSelection::watchadstounlock(int level) {
    // The reward callback carries no level, so `onRewardedComplete` finds it here.
    selectedlevel = level;
    engine::Ref<LevelSelection> self(this);
    showRewardedPattern([self] {
        if (self) self->onRewardedComplete();
    });
}

void LevelSelection::onRewardedComplete() {
    // Stored before the pass, which reads this value to choose the button.
    constant::setPrefValue(constant::unlockLevel, selectedlevel, constant::currentMode, 1);
    activeLevel();
}

void LevelSelection::levelbtnclicked(int level) {
    engine::Console::log("level numbers...." + std::to_string(level));
    // Set before the loading panel is activated, so whatever that activation starts already sees
    // the chosen level.
    constant::currentLevel = level;
    if (auto* ads = adsManager::instance.get())
        ads->ShowMediumBanner(engine::ads::AdSize::mediumRectangle(), engine::ads::AdPosition::BottomRight);
    if (loadingPanel) loadingPanel->setActive(true);
}

void LevelSelection::reflect(engine::Reflector<LevelSelection>& r) {
    r.field("unlocklevels", &LevelSelection::unlocklevels)
        .field("lockedlevels", &LevelSelection::lockedlevels)
        .field("loadingPanel", &LevelSelection::loadingPanel)
        .method("watchadstounlock", &LevelSelection::watchadstounlock)
        .method("onRewardedComplete", &LevelSelection::onRewardedComplete)
        .method("levelbtnclicked", &LevelSelection::levelbtnclicked)
        .method("activeLevel", &LevelSelection::activeLevel);
}

} // namespace game
