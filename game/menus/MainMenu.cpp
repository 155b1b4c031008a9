/*
 * Runs the menu by showing one panel at a time and carrying the player's choices into the shared
 * play state. Button methods mostly follow one pattern: play the click, record a choice or toggle
 * the environment, then name the panel to show. Two routines work beside them: one loads the
 * environment scene and looks up its object, the other takes the banner overlay down after a
 * delay. Ads and sound go through shared instances that may be absent, in which case those steps
 * are skipped.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/prefs.h"
#include "game/ads/adsManager.h"
#include "game/environment/EnvirnmentController.h"
#include "game/menus/menu_links.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/soundManager.h"

namespace game {
namespace {

// Level 1 of career by day, career by night, racing, and of mode 5, which the seeding has always
// opened alongside them.
constexpr int kSeededModes[] = {kCareerDay, kCareerNight, kRacing, 5};
// The environment scene registers its controller 0.2 s after it is enabled.
constexpr float kEnvironmentLookupSeconds = 0.2f;

// Lets callers pass references the scene has left unset.
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

} // namespace

void MainMenu::seedProgressKeys() {
    for (int mode : kSeededModes) {
        // The key is the unlock name, then the level, then the mode: level 1 of mode 5 ends in
        // "15". Writing only missing keys makes it harmless to run this on every enable.
        std::string key = constant::unlockLevel + "1" + std::to_string(mode);
        if (!engine::Prefs::hasKey(key)) engine::Prefs::setInt(key, 1);
    }
    std::string bus = constant::unlockCharcter + "1";
    if (!engine::Prefs::hasKey(bus)) engine::Prefs::setInt(bus, 1);
}

void MainMenu::awake() { gameObject().runtime().time().setTimeScale(1); }

void MainMenu::onEnable() {
    gameObject().runtime().time().setTimeScale(1);
    seedProgressKeys();
    // The flag is used up here, so coming back from play opens the level list once and the next
    // enable shows the main menu again.
    if (constant::isLevelSelectionFromGamePlay) {
        constant::isLevelSelectionFromGamePlay = false;
        // An unset panel gives an empty name; a panel is then left on only if its own name is
        // empty too.
        disableEnablePanel(LevelPanel ? LevelPanel->name() : "");
    } else {
        disableEnablePanel(MainMenuPanel ? MainMenuPanel->name() : "");
    }
    // Clears both the normal and the medium banner first, so that only the top banner is asked for
    // when the menu opens.
    hidebanner();
    showbanner();
    plateformobjectsActivation(true);
}

void MainMenu::start() { startRoutine(findEnvironment()); }

engine::Routine MainMenu::findEnvironment() {
    engine::Runtime& runtime = gameObject().runtime();
    // Loaded additively, so the menu scene stays in place while the environment joins it.
    runtime.loadScene(daynightSceneIndexForChar, engine::LoadMode::Additive);
    // Waits in real time, so the time scale has no effect on the lookup.
    co_await engine::waitReal(kEnvironmentLookupSeconds);
    // When no controller is found, `envirnement` keeps whatever it already held.
    if (auto* controller = runtime.findObjectOfType<EnvirnmentController>()) {
        envirnement = controller->Envirnment;
        showEnvironment(false);
    }
}

// Until `findEnvironment` has stored its object this does nothing, unless the scene filled in the
// field itself.
void MainMenu::showEnvironment(bool state) { setActive(envirnement, state); }

// Panels are matched by name, so two with the same name would switch together. The banner overlay
// is in the list as well, which means that moving to another panel also closes it.
void MainMenu::disableEnablePanel(std::string panelName) {
    for (auto* panel : {&MainMenuPanel, &ModeSelection, &CharcterPanel, &LevelPanel, &LoadingPanel, &loadingforbannerView})
        if (*panel) (*panel)->setActive((*panel)->name() == panelName);
}

void MainMenu::click() {
    if (auto* sound = soundManager::instance.get()) sound->Click();
}

void MainMenu::PlaybtnPressed() {
    // No callback is passed, so the mode panel opens without waiting for the ad to finish.
    showIntersitial();
    click();
    disableEnablePanel(ModeSelection ? ModeSelection->name() : "");
}

void MainMenu::ModetnPressed(int modenumber) {
    click();
    // Only the two career modes choose an environment; any other mode keeps the index set before.
    if (modenumber == kCareerDay) constant::additiveSceneDayNightIndex = kDayEnvironment;
    else if (modenumber == kCareerNight) constant::additiveSceneDayNightIndex = kNightEnvironment;
    constant::currentMode = modenumber;
    showEnvironment(true);
    disableEnablePanel(CharcterPanel ? CharcterPanel->name() : "");
}

void MainMenu::backModePressed() {
    showEnvironment(false);
    click();
    disableEnablePanel(MainMenuPanel ? MainMenuPanel->name() : "");
}

void MainMenu::backCharacterPressed() {
    // Leaving the garage in either direction hides the environment, and `backLevelSelection` shows
    // it again on the way back in.
    showEnvironment(false);
    click();
    disableEnablePanel(ModeSelection ? ModeSelection->name() : "");
}

void MainMenu::CharcterPlaybtnPressed() {
    showEnvironment(false);
    click();
    // The level panel opens before the ad is requested. Were the order reversed, a callback that
    // ran at once would show the overlay and this switch would close it again.
    disableEnablePanel(LevelPanel ? LevelPanel->name() : "");
    if (auto* ads = adsManager::instance.get()) {
        engine::Ref<MainMenu> self(this);
        // The overlay depends on this callback, so with no ads manager the level list appears
        // without it. The reference is tested because the callback may run much later.
        ads->ShowIntersitial([self] {
            if (self) self->onIntersitialCompleteTobannerView();
        });
    }
}

void MainMenu::backLevelSelection() {
    showEnvironment(true);
    click();
    disableEnablePanel(CharcterPanel ? CharcterPanel->name() : "");
}

void MainMenu::levelBtnPressed(int levelno) {
    click();
    // Recorded before the loading panel is shown, so that code started by the panel reads the new
    // level.
    constant::currentLevel = levelno;
    disableEnablePanel(LoadingPanel ? LoadingPanel->name() : "");
}

void MainMenu::Rateus() {
    click();
    engine::openUrl(MenuLinks::storePage());
}

void MainMenu::MoreGame() {
    click();
    engine::openUrl(MenuLinks::developerPage());
}

void MainMenu::Privacy() {
    click();
    engine::openUrl(MenuLinks::privacyPolicy());
}

void MainMenu::showIntersitial() {
    if (auto* ads = adsManager::instance.get()) ads->ShowIntersitial();
}

void MainMenu::showbanner() {
    if (auto* ads = adsManager::instance.get()) ads->ShowBanner(engine::ads::AdSize::smartBanner(), engine::ads::AdPosition::Top);
}

void MainMenu::hidebanner() {
    // The two banner kinds are hidden by separate calls, and both are needed to clear the screen.
    if (auto* ads = adsManager::instance.get()) {
        ads->HideBanner();
        ads->HideMediumBanner();
    }
}

void MainMenu::showlargebanner() {
    if (auto* ads = adsManager::instance.get())
        ads->ShowMediumBanner(engine::ads::AdSize::mediumRectangle(), engine::ads::AdPosition::BottomRight);
}

void MainMenu::showRewarded() {
    // The callback is empty, so finishing this ad grants nothing here; the reward inter below
    // works the same way.
    if (auto* ads = adsManager::instance.get()) ads->ShowRewarded({});
}

void MainMenu::showRewardInter() {
    if (auto* ads = adsManager::instance.get()) ads->ShowRewardedIntersitital({});
}

void MainMenu::PlateformObjectSettings() { plateformobjectsActivation(true); }

void MainMenu::plateformobjectsActivation(bool state) {
    // The list comes from the scene and may hold empty entries, which the helper skips.
    for (auto& object : disableObjectForPlateForms) setActive(object, state);
}

// Puts up the overlay and the medium banner together, then starts the routine that removes both.
void MainMenu::onIntersitialCompleteTobannerView() {
    setActive(loadingforbannerView, true);
    showlargebanner();
    startRoutine(bannerView());
}

engine::Routine MainMenu::bannerView() {
    // Counted in real time, so a changed time scale neither shortens nor stretches the overlay.
    co_await engine::waitReal(kBannerViewSeconds);
    if (auto* ads = adsManager::instance.get()) ads->HideMediumBanner();
    setActive(loadingforbannerView, false);
}

void MainMenu::reflect(engine::Reflector<MainMenu>& r) {
    r.field("MainMenuPanel", &MainMenu::MainMenuPanel)
        .field("ModeSelection", &MainMenu::ModeSelection)
        .field("CharcterPanel", &MainMenu::CharcterPanel)
        .field("LevelPanel", &MainMenu::LevelPanel)
        .field("LoadingPanel", &MainMenu::LoadingPanel)
        .field("loadingforbannerView", &MainMenu::loadingforbannerView)
        .field("daynightSceneIndexForChar", &MainMenu::daynightSceneIndexForChar)
        .field("envirnement", &MainMenu::envirnement)
        .field("disableObjectForPlateForms", &MainMenu::disableObjectForPlateForms)
        .method("PlaybtnPressed", &MainMenu::PlaybtnPressed)
        .method("ModetnPressed", &MainMenu::ModetnPressed)
        .method("backModePressed", &MainMenu::backModePressed)
        .method("backCharacterPressed", &MainMenu::backCharacterPressed)
        .method("CharcterPlaybtnPressed", &MainMenu::CharcterPlaybtnPressed)
        .method("backLevelSelection", &MainMenu::backLevelSelection)
        .method("levelBtnPressed", &MainMenu::levelBtnPressed)
        .method("Rateus", &MainMenu::Rateus)
        .method("MoreGame", &MainMenu::MoreGame)
        .method("Privacy", &MainMenu::Privacy)
        .method("click", &MainMenu::click)
        .method("showIntersitial", &MainMenu::showIntersitial)
        .method("showbanner", &MainMenu::showbanner)
        .method("hidebanner", &MainMenu::hidebanner)
        .method("showlargebanner", &MainMenu::showlargebanner)
        .method("showRewarded", &MainMenu::showRewarded)
        .method("showRewardInter", &MainMenu::showRewardInter)
        .method("PlateformObjectSettings", &MainMenu::PlateformObjectSettings)
        .method("plateformobjectsActivation", &MainMenu::plateformobjectsActivation)
        .method("onIntersitialCompleteTobannerView", &MainMenu::onIntersitialCompleteTobannerView)
        .method("disableEnablePanel", &MainMenu::disableEnablePanel);
}

} // namespace game
