/*
 * Tests the loading panel alone, in a small hand-built scene with a bar, a label and one
 * registered scene to load. Showing the panel is what starts it, so each test sets its options
 * first and activates the panel afterwards. One mode counts a bar up and loads at 100%; the other
 * only waits, in scaled time, and then loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/Loading.h"

namespace game {
namespace {

// A loading panel that loads a scene of its own; its scene list holds one empty scene.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.registerScene(1, "menu", "menu");
        // The loader reports success without building anything, so the menu scene opens empty and
        // no scene file is needed.
        rt.setSceneLoader([](engine::Scene&, const std::string&) { return true; });
        auto& scene = rt.createScene("gameplay", 2);
        panel = &scene.createObject("LoadingPanel");
        // The panel is hidden before the component is added, because showing it begins the load
        // and the scene index, bar and label are not linked yet.
        panel->setActive(false);
        bar = &scene.createObject("Bar").addComponent<engine::Image>();
        label = &scene.createObject("Percent").addComponent<engine::Text>();
        // The marker text tells a panel that ran, which empties the label, from one that never
        // did.
        label->setText("old");
        loading = &panel->addComponent<Loading>();
        loading->SceneIndex = 1;
        loading->fillbar = bar;
        loading->percantagetxt = label;
    }
    bool menuLoaded() {
        for (auto* s : rt.loadedScenes())
            if (s->name() == "menu") return true;
        return false;
    }

    engine::Runtime rt;
    engine::GameObject* panel = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* label = nullptr;
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, BarModeCountsToEightyNineThenShowsOneHundredAndLoadsEvenFromAPause) {
    rt.time().setTimeScale(0);
    panel->setActive(true);
    EXPECT_EQ(rt.time().timeScale(), 1);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(bar->fillAmount(), 0);
    std::vector<int> shown;
    int frames = 0;
    // The cap of 600 frames, ten seconds, keeps a load that never comes from hanging the test.
    while (!menuLoaded() && frames < 600) {
        rt.step(1);
        ++frames;
        // The label belongs to the scene being replaced, so it is not read once the menu has
        // opened.
        if (menuLoaded()) break;
        const std::string& t = label->text();
        ASSERT_FALSE(t.empty());
        ASSERT_EQ(t.back(), '%');
        shown.push_back(std::stoi(t));
    }
    ASSERT_TRUE(menuLoaded());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100) << "the load is asked for in the frame that shows 100%";
    // The final 100 is taken off so that the remaining readings can be checked as a rising count
    // that stops at 89.
    shown.pop_back();
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown.back(), 89);
    // About 0.85 s at the default speed.
    EXPECT_NEAR(frames / 60.0, 0.85, 0.05);
}

TEST_F(LoadingTest, SplashModeWaitsInScaledTimeWithAnEmptyLabelAndAStillBar) {
    loading->isSplash = true;
    // In this mode the speed is the wait in seconds: 1.4 s is too short, the 3 s spent paused add
    // nothing, and 0.2 s more makes 1.6 s.
    loading->speed = 1.5f;
    panel->setActive(true);
    rt.runFor(1.4);
    EXPECT_FALSE(menuLoaded());
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(bar->fillAmount(), 0);
    rt.time().setTimeScale(0);
    rt.runFor(3);
    EXPECT_FALSE(menuLoaded()) << "the wait stands still while paused";
    rt.time().setTimeScale(1);
    rt.runFor(0.2);
    EXPECT_TRUE(menuLoaded());
}

TEST_F(LoadingTest, APanelNeverShownNeverLoads) {
    rt.runFor(5);
    EXPECT_FALSE(menuLoaded());
    EXPECT_EQ(label->text(), "old");
}

} // namespace
} // namespace game
