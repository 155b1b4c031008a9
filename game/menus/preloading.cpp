/*
 * Picks the privacy notice or the loading panel from one stored flag and mirrors the choice in
 * FirstRunNotice. Showing the screen and pressing OK run the same decision: the first pass sets
 * the flag, so the next one falls through to loading.
 */
#include "game/menus/preloading.h"

#include "engine/prefs/prefs.h"
#include "game/ads/FirstRunNotice.h"

namespace game {

namespace {
constexpr const char* kPrivacyKey = "privacyonce";
} // namespace

void preloading::onEnable() { showPanel(); }

// Clears the mark even when OK was not pressed, so it does not outlast the screen.
void preloading::onDisable() { FirstRunNotice::of(gameObject().runtime()).onScreen = false; }

void preloading::okBtnPressed() { showPanel(); }

void preloading::showPanel() {
    // Written before anything is shown: a crash or quit on the notice still counts as seen.
    const int seen = engine::Prefs::getInt(kPrivacyKey, 0);
    engine::Prefs::setInt(kPrivacyKey, 1);
    const bool showNotice = seen == 0;
    FirstRunNotice::of(gameObject().runtime()).onScreen = showNotice;
    if (privacyPanel) privacyPanel->setActive(showNotice);
    if (LoadingPanel) LoadingPanel->setActive(!showNotice);
}

void preloading::reflect(engine::Reflector<preloading>& r) {
    r.field("privacyPanel", &preloading::privacyPanel)
        .field("LoadingPanel", &preloading::LoadingPanel)
        .method("okBtnPressed", &preloading::okBtnPressed);
}

} // namespace game
