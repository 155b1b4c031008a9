/*
 * Drives the real gameplay scene and checks what the control switches and the escape key do to the
 * HUD, the bus body and the chase camera. Each test opens a level through the fixture, runs a few
 * frames, then calls GamePlay or taps a key and reads the result back from the scene's objects.
 * The calls act at once, so the switch tests check right after them, while the escape test has to
 * step frames for the key to be seen.
 */
#include "gameplay_fixture.h"

#include "engine/physics/rigidbody.h"
#include "engine/ui/input.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

using ControlsTest = GameplayTest;

TEST_F(ControlsTest, CutScenesAndParkingSwitchTheControlsTheBusAndTheCamera) {
    open("1,2,1");
    rt.step(2);
    ASSERT_TRUE(GameManager::instance->playerController);
    engine::GameObject& bus = GameManager::instance->playerController->gameObject();
    auto* busBody = bus.getComponent<engine::Rigidbody>();
    ASSERT_NE(busBody, nullptr) << "the bus drives on a body of its own";
    // The controller must hold the very body found on its own object, or the kinematic checks
    // below would read a body the game does not switch.
    ASSERT_EQ(GameManager::instance->playerController->rb.get(), busBody);
    engine::Rigidbody& body = *busBody;

    enum class Op { Controls, ControlsAndStartButton, WithoutCamera };
    struct Case {
        const char* name;
        Op op;
        bool state;
        bool startButton;
        bool startButtonAfter;
        bool cameraAfter;
    };
    // The startButton column is read only by the ControlsAndStartButton rows. Parking differs from
    // a cut scene in the last column: with state false the camera stays on in "parking starts" but
    // goes off in "cut scene starts".
    const Case cases[] = {
        {"cut scene starts", Op::Controls, false, false, true, false},
        {"cut scene ends", Op::Controls, true, false, true, true},
        {"cut scene ends, start button on", Op::ControlsAndStartButton, true, true, true, true},
        {"cut scene ends, start button off", Op::ControlsAndStartButton, false, false, false, false},
        {"parking starts", Op::WithoutCamera, false, false, true, true},
        {"parking ends", Op::WithoutCamera, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Known starting point: controls on, start button shown, camera on, overlay hidden.
        object("Canvas/StartEngine").setActive(true);
        // All rows share one loaded scene, and the first leaves this camera off, so without the
        // reset a later row would inherit it.
        object("ChaseCamera").setActive(true);
        object("Canvas/FadeOverlay").setActive(false);
        GamePlay& g = gameplay();
        switch (c.op) {
            case Op::Controls: g.EnableDisableControls(c.state); break;
            case Op::ControlsAndStartButton: g.EnableDisableControls(c.state, c.startButton); break;
            case Op::WithoutCamera: g.DisableControlswithoutCamera(c.state); break;
        }
        EXPECT_TRUE(active("Canvas/FadeOverlay"));
        EXPECT_EQ(body.isKinematic(), !c.state) << "a bus without controls is held still";
        EXPECT_EQ(active("Canvas/ControlPanel"), c.state);
        // The minimap is hidden by a scale of 0 rather than by its active flag, so its scale is
        // what tells the state.
        EXPECT_EQ(object("Canvas/Minimap").transform().localScale().x, c.state ? 1.0f : 0.0f);
        EXPECT_EQ(active("Canvas/StartEngine"), c.startButtonAfter);
        EXPECT_EQ(active("ChaseCamera"), c.cameraAfter);
    }
}

TEST_F(ControlsTest, EscapePausesTheDriveResumesItAndDoesNothingOnceTheLevelIsOver) {
    open("1,1,1");
    rt.step(2);
    gameplay().OkBtnPressed();
    gameplay().StartEnginPressed();
    rt.step(2);
    ASSERT_TRUE(active("Canvas/ControlPanel"));
    auto& input = engine::Input::of(rt);
    // Press and release get a frame each, so every call is one separate tap. Frames still read
    // input at time scale 0, which is how the second tap can resume.
    auto tapEscape = [&] {
        input.pressKey("escape");
        rt.step(1);
        input.releaseKey("escape");
        rt.step(1);
    };
    tapEscape();
    EXPECT_TRUE(active("Canvas/PausePanel"));
    EXPECT_EQ(rt.time().timeScale(), 0);
    tapEscape();
    EXPECT_FALSE(active("Canvas/PausePanel"));
    EXPECT_EQ(rt.time().timeScale(), 1);

    gameplay().FailedGame();
    tapEscape();
    EXPECT_FALSE(active("Canvas/PausePanel")) << "the outcome panel is not paused over";
    // The tap after the failure must not restart the clock either, so the scale has to be 0 still.
    EXPECT_EQ(rt.time().timeScale(), 0);
}

TEST_F(ControlsTest, TheCutSceneCanvasFollowsItsSwitch) {
    open("2,2,1");
    rt.step(1);
    gameplay().CutSceneCanvas(true);
    EXPECT_TRUE(active("Canvas/CutSceneCanvas"));
    gameplay().CutSceneCanvas(false);
    EXPECT_FALSE(active("Canvas/CutSceneCanvas"));
}

} // namespace
} // namespace game::testing
