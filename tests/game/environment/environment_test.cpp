/*
 * Exercises two components on bare headless runtimes: AutoTyping, which fills message slots and
 * reveals a button beside them, and EnvirnmentController, which registers itself with GameManager
 * and switches cutscene objects. Both are added to an inactive object, given their references and
 * then activated, so that the work they do on enabling finds its fields filled. The tests move
 * time themselves with step and runFor, which lets them check a delay from both sides.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/EnvirnmentController.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

class AutoTypingTest : public ::testing::Test {
protected:
    // Builds two slots whose label and button share an index in cointaintxt and ok, with the
    // canvas inactive until the lists are complete.
    void SetUp() override {
        auto& scene = rt.createScene("gameplay");
        auto& root = scene.createObject("Canvas");
        root.setActive(false);
        typer = &root.addComponent<AutoTyping>();
        panel = &scene.createObject("MessagePanel");
        typer->ingameMessagePanel = panel;
        for (int slot = 0; slot < 2; ++slot) {
            auto& label = scene.createObject("Slot" + std::to_string(slot)).addComponent<engine::Text>();
            // Stale text makes the clearing visible: an untouched label would still read "left
            // over".
            label.setText("left over");
            typer->cointaintxt.push_back(&label);
            typer->ok.push_back(&scene.createObject("Ok" + std::to_string(slot)));
        }
        // Enabling happens here, so every reference must be assigned above this line.
        root.setActive(true);
    }
    // The index must be 0 or 1, the two slots SetUp adds.
    std::string slot(int i) { return typer->cointaintxt[i]->text(); }
    bool okShown(int i) { return typer->ok[i]->activeSelf(); }

    engine::Runtime rt;
    AutoTyping* typer = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(AutoTypingTest, EnablingClearsEverySlotAndHidesThePanelAndButtons) {
    EXPECT_FALSE(panel->activeSelf());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(slot(i), "");
        EXPECT_FALSE(okShown(i));
    }
}

TEST_F(AutoTypingTest, BothFormsShowTheWholeTextAtOnceAndTheButtonOneFrameLater) {
    struct Case {
        const char* name;
        int slotIndex; // -1: the one-argument form
        bool panelShown;
    };
    for (const Case& c : {Case{"objective", -1, false}, Case{"message in slot 1", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Hidden again before each case, so a panel found showing was opened by this call. The
        // cases use different slots, so each button is still hidden from SetUp.
        panel->setActive(false);
        const std::string message = "Drive to the depot and park in the marked bay.";
        if (c.slotIndex < 0) typer->SetObjectiveText(message);
        else typer->SetObjectiveText(message, c.slotIndex);
        // The one-argument form writes to slot 0, so -1 maps to 0 here.
        int used = c.slotIndex < 0 ? 0 : c.slotIndex;
        EXPECT_EQ(slot(used), message);
        EXPECT_EQ(typer->typingtxt, message);
        EXPECT_FALSE(okShown(used));
        EXPECT_EQ(panel->activeSelf(), c.panelShown);
        rt.step(1);
        EXPECT_TRUE(okShown(used));
    }
}

TEST_F(AutoTypingTest, OkHidesTheMessagePanelAndLeavesItsText) {
    typer->SetObjectiveText("Well done! Now take them home.", 1);
    rt.step(1);
    typer->IngameMessageOkPressed();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(slot(1), "Well done! Now take them home.");
    EXPECT_TRUE(okShown(1));
}

TEST(EnvirnmentControllerTest, RegistersAFifthOfASecondOfRealTimeAfterItIsEnabledEvenWhilePaused) {
    engine::Runtime rt;
    // The registry lives in another scene than the controller, so registration has to work across
    // scenes.
    auto& gameplay = rt.createScene("gameplay");
    auto& registry = gameplay.createObject("Registry").addComponent<GameManager>();
    auto& environment = rt.createScene("day").createObject("Environment");
    environment.setActive(false);
    auto& controller = environment.addComponent<EnvirnmentController>();
    auto& world = rt.activeScene().createObject("World");
    world.setActive(false);
    auto& main = rt.activeScene().createObject("Main");
    auto& terminal = rt.activeScene().createObject("Terminal");
    controller.Envirnment = &world;
    controller.MainCutSceneOnlyPlayFirstime = &main;
    controller.CutSceneTriminal = &terminal;
    // With game time frozen, a delay counted in scaled time would never end, so the registration
    // below proves that the wait uses real time.
    rt.time().setTimeScale(0);
    environment.setActive(true);
    EXPECT_TRUE(world.activeSelf());
    EXPECT_FALSE(main.activeSelf());
    EXPECT_FALSE(terminal.activeSelf());
    // The two runs bracket the 0.2 s delay: nothing is registered at 0.18 s, and the controller is
    // there at 0.23 s.
    rt.runFor(0.18);
    EXPECT_FALSE(registry.envirnmentconroller);
    rt.runFor(0.05);
    EXPECT_EQ(registry.envirnmentconroller.get(), &controller);

    struct Case {
        CutSceneName name;
        bool state;
        bool main, terminal;
    };
    // The cases share their objects, so order matters. Showing the terminal hides the main
    // cutscene, NON with false leaves the terminal showing from the case before, and the last case
    // hides it.
    for (const Case& c : {Case{CutSceneName::MainCutSceneOnlyPlayFirstTime, true, true, false},
                          Case{CutSceneName::CutSceneTriminal, true, false, true},
                          Case{CutSceneName::NON, false, false, true},
                          Case{CutSceneName::CutSceneTriminal, false, false, false}}) {
        controller.PlayCutScene(c.name, c.state);
        EXPECT_EQ(main.activeSelf(), c.main) << static_cast<int>(c.name) << c.state;
        EXPECT_EQ(terminal.activeSelf(), c.terminal) << static_cast<int>(c.name) << c.state;
    }
}

} // namespace
} // namespace game
