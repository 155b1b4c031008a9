/*
 * Runs a camera tour with a single shot and checks that it loops: the move, a pause with the fader
 * up, a fade, then the move again. The tour is wired while inactive because enabling it starts the
 * first shot at once.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/environment/CutsceneTweener.h"
#include "game/ui/TweenManager.h"

namespace game {
namespace {

TEST(CutsceneTweenerTest, AOneShotTourRepeatsItsShotWithASecondsPauseAndAFadeBetween) {
    engine::Runtime rt;
    engine::Scene& scene = rt.createScene("environment");
    engine::GameObject& camera = scene.createObject("Camera");
    engine::GameObject& from = scene.createObject("From");
    engine::GameObject& to = scene.createObject("To");
    from.transform().setPosition({0, 10, 0});
    to.transform().setPosition({20, 10, 0});
    to.transform().setEulerAngles({0, 90, 0});
    engine::GameObject& faderObject = scene.createObject("Fader");
    faderObject.setActive(false);
    auto& fader = faderObject.addComponent<engine::Image>();
    auto& preset = scene.createObject("FaderPreset").addComponent<TweenManager>();
    // Sets the length of the fade, and so when the second shot begins.
    preset.duration = 0.5f;
    engine::GameObject& tourObject = scene.createObject("Tour");
    tourObject.setActive(false);
    auto& tour = tourObject.addComponent<CutsceneTweener>();
    tour.cameraObject = &camera.transform();
    tour.CameraTransform = {TransitionTween{&from.transform(), &to.transform(), 2}};
    tour.fader = &fader;
    tour.faderTweenManager = &preset;

    tourObject.setActive(true);
    EXPECT_EQ(camera.transform().position(), engine::Vec3(0, 10, 0)) << "the camera jumps to the shot's start";
    // one round: the shot 0-2 s, the pause with the fader up 2-3 s, the fade 3-3.5 s, the shot again
    struct Step {
        double at;
        float xLow, xHigh;
        bool faderUp;
    };
    // A round lasts 3.5 s. The camera is back at x = 0 at 3.1 s, while the fader still covers the
    // cut, and moves again from 3.5 s. The second shot thus ends at 5.5 s and its fade starts at
    // 6.5 s.
    int64_t start = rt.headlessTicks();
    for (const Step& s : {Step{1, 1, 19, false}, Step{2.1, 20, 20, true}, Step{2.9, 20, 20, true}, Step{3.1, 0, 0, true},
                          Step{3.6, 0.01f, 8, false}, Step{5.6, 20, 20, true}, Step{6.6, 0, 0, true}}) {
        rt.step(static_cast<int>(s.at * 60 + 0.5) - static_cast<int>(rt.headlessTicks() - start));
        SCOPED_TRACE(s.at);
        float x = camera.transform().position().x;
        EXPECT_GE(x, s.xLow - 1e-3f);
        EXPECT_LE(x, s.xHigh + 1e-3f);
        EXPECT_EQ(faderObject.activeSelf(), s.faderUp);
    }
    EXPECT_FLOAT_EQ(fader.alpha(), 0) << "the fade took the fader's alpha to 0";

    // switched off, the tour stops: no further shot starts
    tourObject.setActive(false);
    // Five seconds outlast the rest of the fade and a whole 2 s shot, so a move already under way
    // would be over before the position is read. Any later change would mean that a new shot had
    // started.
    rt.runFor(5);
    float x = camera.transform().position().x;
    rt.runFor(3);
    EXPECT_EQ(camera.transform().position().x, x);
}

} // namespace
} // namespace game
