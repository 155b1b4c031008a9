#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "game/state/numbering.h"

namespace game {

// The menu scene's controller: switches its panels (main menu, mode selection, garage, level
// selection, loading), writes the chosen mode and level into the play state, seeds the first
// unlocks, shows the garage's environment only while the garage is up, places the menu's ads and
// opens the three outbound links.
class MainMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> ModeSelection;
    engine::Ref<engine::GameObject> CharcterPanel;
    engine::Ref<engine::GameObject> LevelPanel;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> loadingforbannerView;
    int daynightSceneIndexForChar = kDayEnvironment;
    engine::Ref<engine::GameObject> envirnement;
    std::vector<engine::Ref<engine::GameObject>> disableObjectForPlateForms;

    // How long the banner overlay and the medium rectangle stay after the level list opens.
    static constexpr float kBannerViewSeconds = 10;

    void awake() override;
    void onEnable() override;
    void start() override;

    void PlaybtnPressed();
    void ModetnPressed(int modenumber);
    void backModePressed();
    void backCharacterPressed();
    void CharcterPlaybtnPressed();
    void backLevelSelection();
    void levelBtnPressed(int levelno);
    void Rateus();
    void MoreGame();
    void Privacy();
    void click();
    void showIntersitial();
    void showbanner();
    void hidebanner();
    void showlargebanner();
    void showRewarded();
    void showRewardInter();
    void PlateformObjectSettings();
    void plateformobjectsActivation(bool state);
    void onIntersitialCompleteTobannerView();
    void disableEnablePanel(std::string panelName);

    // Writes 1 to each first unlock the store does not hold yet; existing keys keep their value.
    static void seedProgressKeys();

    static void reflect(engine::Reflector<MainMenu>& r);

private:
    engine::Routine findEnvironment();
    engine::Routine bannerView();
    void showEnvironment(bool state);
};

} // namespace game
