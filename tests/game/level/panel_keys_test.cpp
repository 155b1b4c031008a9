#include "gameplay_fixture.h"

#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/ui/input.h"

namespace game::testing {
namespace {

// The result panels answer the keys as the menus do: Enter presses the focused button, which
// starts on the panel's way forward, and the arrows walk it along the row (the first arrow only
// shows the frame).
class PanelKeys : public GameplayTest {
protected:
    void tap(const std::string& key) {
        engine::Input::of(rt).pressKey(key);
        rt.step(1);
        engine::Input::of(rt).releaseKey(key);
        rt.step(1);
    }
};

TEST_F(PanelKeys, EnterPressesTheFocusedButtonOfTheResultPanels) {
    struct Case {
        const char* name;
        bool win;
        std::vector<std::string> keys;
        const char* opens;
    };
    const Case cases[] = {
        {"complete: Enter is next (after level 2, the offer of the next bus)", true, {"return"}, "Canvas/WatchadstoTryPanel"},
        {"complete: two steps left is home", true, {"left", "left", "left", "return"}, "Canvas/LoadingPanelMenu"},
        {"failed: Enter is restart", false, {"return"}, "Canvas/LoadingPanelGameplay"},
        {"failed: one step left is home", false, {"left", "left", "return"}, "Canvas/LoadingPanelMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        open("1,2,1");
        waitForAnalytics();
        rt.runFor(0.5);
        press("Canvas/StartPanel/Ok");
        if (c.win) gameplay().winGame();
        else gameplay().FailedGame();
        const char* panel = c.win ? "Canvas/LevelCompletePanel" : "Canvas/LevelFailedPanel";
        for (int frame = 0; frame < 60 * 5 && !active(panel); ++frame) rt.step(1);
        ASSERT_TRUE(active(panel));
        rt.runFor(0.3);
        auto& network = engine::ads::AdsSdk::of(rt).network();
        while (network.close()) {
        }
        for (const std::string& key : c.keys) tap(key);
        EXPECT_TRUE(active(c.opens));
    }
}

} // namespace
} // namespace game::testing
