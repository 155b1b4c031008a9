/*
 * Plays cut scenes on a loaded gameplay scene and checks what they switch at their start, after
 * their delays and at their end. Most are built in code: a test creates an inactive one, sets its
 * flags and lists, starts it by switching its object on and ends it by switching the object off.
 * Delays are checked by stepping to a time counted from that start. The later tests use cut scenes
 * that belong to the levels themselves, including the tour that runs on the first visit only.
 */
#include "gameplay_fixture.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/environment/AutoTyping.h"
#include "game/level/CutSceneController.h"
#include "game/level/LevelController.h"
#include "game/world/PassangerMove.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

// Cut scenes made on the real gameplay scene of day level 2, with its bus, environment and HUD.
class CutSceneTest : public GameplayTest {
protected:
    // The pointers are taken only after half a second of frames, since the manager's references
    // are filled in by then. The sound record is cleared last, so that announcements() counts only
    // what the test itself causes.
    void SetUp() override {
        GameplayTest::SetUp();
        open("1,2,1");
        rt.runFor(0.5); // the bus and the environment have registered
        ASSERT_TRUE(GameManager::instance && GameManager::instance->playerController && GameManager::instance->envirnmentconroller);
        bus = GameManager::instance->playerController.get();
        door = bus->doorOpenCloseAnimator.get();
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(bus->cutsceneCamera);
        sounds().clearRecord();
    }
    // An inactive cut scene in the level; switch it on to play it.
    CutSceneController& cutScene(const std::string& name) {
        // The object is switched off before the component is added, so the scene does not begin
        // with its flags still at their defaults. The caller sets them and then calls play().
        engine::GameObject& o = rt.activeScene().createObject(name);
        o.setActive(false);
        return o.addComponent<CutSceneController>();
    }
    engine::GameObject& prop(const std::string& name, bool active = false) {
        engine::GameObject& o = rt.activeScene().createObject(name);
        o.setActive(active);
        return o;
    }
    PassangerMove& passenger() {
        // The prefab instance stands 8 units along x from the bus, so a test that expects the
        // rider at the exit can tell that it was moved there.
        engine::GameObject* stop = files->instantiatePrefab("prefabs/world/passenger.json");
        EXPECT_NE(stop, nullptr);
        stop->transform().setPosition(bus->transform().position() + engine::Vec3(8, 0, 0));
        return *stop->getComponentInChildren<PassangerMove>(true);
    }
    // The tick is noted before the switch, so runTo() counts from the start of the scene played
    // last. Its times are absolute and have to rise: runTo(0.9) steps 54 frames, and runTo(1.1)
    // after it steps 66 - 54 = 12 more.
    void play(CutSceneController& c) {
        startedAt = rt.headlessTicks();
        c.gameObject().setActive(true);
    }
    // Runs to `seconds` of real time after the cut scene started.
    void runTo(double seconds) { rt.step(static_cast<int>(seconds * 60 + 0.5) - static_cast<int>(rt.headlessTicks() - startedAt)); }
    int announcements() {
        int n = 0;
        // The text has to match the clip name exactly as spelled here; with another spelling the
        // count would stay 0.
        for (auto& p : sounds().played()) n += p.clip.find("announcemeent") != std::string::npos;
        return n;
    }
    engine::SilentAudioBackend& sounds() { return *rt.service<engine::AudioSystem>().silent(); }
    bool frozen() { return bus->rb->isKinematic(); }

    PlayerController* bus = nullptr;
    engine::Animator* door = nullptr;
    // Headless tick at which play() last ran, the zero point for runTo().
    int64_t startedAt = 0;
};

TEST_F(CutSceneTest, ItTakesTheControlsShowsTheBusCameraAndHandsBackWhatItsFlagsSay) {
    struct Case {
        const char* name;
        bool all, startButtonOnly, other, win;
        bool controlsAfter, startButtonAfter, chaseCameraAfter, won;
    };
    // The flags combine: all alone gives back the controls, all with startButtonOnly gives only
    // the button, and adding other gives both. The win row comes last because the rows share one
    // GamePlay, whose once it sets while the earlier rows expect it unset.
    const Case cases[] = {
        {"all controls back", true, false, false, false, true, false, true, false},
        {"only the start-engine button", true, true, false, false, false, true, true, false},
        {"the start button, then all controls", true, true, true, false, true, true, true, false},
        {"nothing back", false, false, false, false, false, false, false, false},
        {"a win", false, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is hidden first, so that finding it shown afterwards can only come from this
        // row's cut scene.
        object("Canvas/StartEngine").setActive(false);
        auto& scene = cutScene(c.name);
        scene.isDisableAllControls = true;
        scene.isEnablePlayerCutSceneCamera = true;
        scene.isEnableAllControlsOnCutSceneEnd = c.all;
        scene.isEnableEnginStartBtn = c.startButtonOnly;
        scene.isOtherCutScene = c.other;
        scene.isWinCutScene = c.win;
        play(scene);
        EXPECT_TRUE(active("Canvas/CutSceneCanvas"));
        EXPECT_FALSE(active("Canvas/ControlPanel"));
        EXPECT_FALSE(active("ChaseCamera"));
        EXPECT_TRUE(bus->cutsceneCamera->activeSelf());
        EXPECT_TRUE(frozen());
        runTo(1);
        // Switching the object off is what ends a cut scene; the checks after it follow without a
        // frame in between, so the handing back has to happen during this call.
        scene.gameObject().setActive(false);
        EXPECT_FALSE(active("Canvas/CutSceneCanvas"));
        EXPECT_FALSE(bus->cutsceneCamera->activeSelf());
        EXPECT_EQ(active("Canvas/ControlPanel"), c.controlsAfter);
        EXPECT_EQ(active("Canvas/StartEngine"), c.startButtonAfter);
        EXPECT_EQ(active("ChaseCamera"), c.chaseCameraAfter);
        EXPECT_EQ(frozen(), !c.controlsAfter);
        EXPECT_EQ(gameplay().once, c.won);
    }
}

TEST_F(CutSceneTest, AWinCutSceneWinsOnceAtItsEndAndItsDoorClosePlaysNoAnnouncement) {
    auto& scene = cutScene("WinScene");
    scene.isWinCutScene = true;
    scene.isDoorOpen = true;
    scene.isDoorClose = true;
    scene.doorCloseTime = 1.5f;
    play(scene);
    runTo(1.8);
    // The door was told to close at 1.5 s, so 0.3 s later it is still on its way. The win must not
    // have come yet: it belongs to the end of the scene, not to the door.
    EXPECT_EQ(door->currentState(), "closing");
    EXPECT_EQ(announcements(), 0);
    EXPECT_FALSE(gameplay().once);
    scene.gameObject().setActive(false);
    EXPECT_TRUE(gameplay().once);
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    rt.runFor(1);
    EXPECT_TRUE(console.count("Complete_CareerMode_Day_LevelNo_2") == 1);
    // played again it ends the level no second time
    scene.gameObject().setActive(true);
    scene.gameObject().setActive(false);
    rt.runFor(1);
    // The capture has gathered lines since the test began, so a total of 1 covers both plays.
    EXPECT_EQ(console.count("Complete_CareerMode_Day_LevelNo_2"), 1);

    // Door delays count in game time, so at scale 0 the 0.5 s below would never pass.
    rt.time().setTimeScale(1); // the win stopped the game
    auto& ordinary = cutScene("StopScene");
    ordinary.isDoorClose = true;
    ordinary.doorCloseTime = 0.5f;
    play(ordinary);
    runTo(0.6);
    EXPECT_EQ(announcements(), 1) << "an ordinary cut scene announces the next stop when the door closes";
}

TEST_F(CutSceneTest, PausedObjectsAndPassengersSwitchOnTimeWhileTheDoorWaitsForTheGameToRun) {
    auto& sign = prop("Sign");
    PassangerMove& rider = passenger();
    auto& scene = cutScene("Boarding");
    scene.isDoorOpen = true;
    scene.doorOpenTime = 1;
    scene.isDoorClose = true;
    scene.doorCloseTime = 2;
    // Objects and delays are parallel lists: the entry at an index in EnableTime belongs to the
    // object at the same index here.
    scene.EnableObjects = {&sign};
    scene.EnableTime = {1};
    scene.ScritpsPassanerEnable = {&rider};
    scene.passanagerEnableTime = {1.5f};
    play(scene);
    // The clock stops before the first frame of the scene, so no game time at all passes until the
    // scale is set back.
    rt.time().setTimeScale(0);
    runTo(0.9);
    EXPECT_FALSE(sign.activeSelf());
    runTo(1.1);
    EXPECT_TRUE(sign.activeSelf()) << "object delays count in real time";
    runTo(1.6);
    EXPECT_TRUE(rider.gameObject().activeSelf()) << "so do passenger delays";
    runTo(4);
    EXPECT_EQ(door->currentState(), "closed") << "door delays count in game time";
    EXPECT_EQ(announcements(), 0);
    rt.time().setTimeScale(1);
    // Game time starts at 4 s of real time, so the door's delays of 1 s and 2 s end at 5 s and 6
    // s; each check comes 0.1 s after one of them.
    runTo(5.1);
    EXPECT_EQ(door->currentState(), "opening");
    runTo(6.1);
    EXPECT_EQ(door->currentState(), "closing");
    EXPECT_EQ(announcements(), 1);
}

TEST_F(CutSceneTest, SwitchedOffBeforeADelayItCancelsThatSwitchAndAnObjectListedTwiceGoesByItsFirstDelay) {
    auto& late = prop("Late");
    auto& gone = prop("Gone", true);
    auto& scene = cutScene("Short");
    scene.EnableObjects = {&late};
    scene.EnableTime = {2};
    scene.DisableObjects = {&gone};
    scene.DisableTime = {2};
    play(scene);
    runTo(1);
    // Both delays end at 2 s, so the scene is switched off halfway, and running on to 3 s would
    // show a switch that had not been cancelled.
    scene.gameObject().setActive(false);
    runTo(3);
    EXPECT_FALSE(late.activeSelf());
    EXPECT_TRUE(gone.activeSelf());

    auto& twice = prop("Twice");
    auto& other = prop("Other");
    auto& listed = cutScene("Listed");
    listed.EnableObjects = {&twice, &other, &twice};
    // The two entries of the repeated object carry 1 s and 3 s, and both are expected to act at 1
    // s.
    listed.EnableTime = {1, 2, 3};
    play(listed);
    runTo(1.1);
    EXPECT_TRUE(twice.activeSelf());
    // Switched off by hand after 1 s, so that a late switch at 3 s would be seen as the object
    // coming back on.
    twice.setActive(false);
    runTo(3.5);
    EXPECT_TRUE(other.activeSelf());
    EXPECT_FALSE(twice.activeSelf()) << "its second entry also waited only its first delay, 1 s";
}

TEST_F(CutSceneTest, DroppedPassengersStartFromTheBusExitWithItsRotationAndClimbDown) {
    PassangerMove& rider = passenger();
    rider.isDropPassanger = true;
    auto& scene = cutScene("DropOff");
    scene.isPassanagerDrop = true;
    // The empty entry must be passed over without disturbing the rider listed before it.
    scene.ScritpsPassanerEnable = {&rider, nullptr};
    scene.passanagerEnableTime = {0.5f, 0.5f};
    play(scene);
    runTo(0.5);
    ASSERT_TRUE(rider.gameObject().activeSelf());
    engine::Transform& exit = *bus->exitPosition;
    EXPECT_LT(glm::distance(rider.transform().position(), exit.position()), 0.05f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product of 0.999 allows a difference of about 5 degrees.
    EXPECT_GT(std::abs(glm::dot(rider.transform().rotation(), exit.rotation())), 0.999f);
    rt.step(1); // its animator takes the trigger on its first frame
    EXPECT_EQ(rider.animator->currentState(), "climbDown");
}

TEST_F(CutSceneTest, ChainedCutScenesStartTheNextFirstAndStillHideTheOverlayAndShowTheMessage) {
    auto& next = cutScene("Next");
    auto& first = cutScene("First");
    first.isEnableObjectOnDisable = true;
    first.EnableobjectOndisable = &next.gameObject();
    first.isShowMessageAfterCutSceneComplete = true;
    first.messageIndex = 0;
    play(first);
    // No frame runs between start and end, so everything checked next happens within this call.
    // The following scene shows the overlay first and the end of this one then hides it, an order
    // the test pins down.
    first.gameObject().setActive(false);
    EXPECT_TRUE(next.gameObject().activeSelf());
    EXPECT_FALSE(active("Canvas/CutSceneCanvas")) << "the first one's end hides the overlay the second just showed";
    EXPECT_TRUE(active("Canvas/InGameMessagePanel"));
    // The cast yields null if the current level is of another class, and the assertion then stops
    // the test before objective is read.
    auto* level = dynamic_cast<LevelController*>(GameManager::instance->currentlevel.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GameManager::instance->autotyping->cointaintxt[0]->text(), level->objective[0]);
}

// While the bus stop's cut scene plays the HUD's texts and pop-ups leave its picture to it (the
// pause button stays), and they are back for the drive on after it.
TEST_F(CutSceneTest, TheHudsTextsGiveWayToACutSceneAndComeBackAfterIt) {
    press("Canvas/StartPanel/Ok");
    rt.step(2);
    press("Canvas/StartEngine");
    rt.step(2);
    gameplay().SetSeatBeltDetails();
    rt.step(1);
    const char* hidden[] = {"Canvas/Timer", "Canvas/Level", "Canvas/Coins", "Canvas/SeatBeltPanel"};
    object("DayLevels/Level2/StopCutScene").setActive(true);
    rt.step(2);
    ASSERT_TRUE(active("Canvas/CutSceneCanvas"));
    for (const char* path : hidden) EXPECT_FALSE(active(path)) << path;
    EXPECT_TRUE(active("Canvas/Pause"));
    // The loop ends when the overlay goes, or after 1200 frames, 20 s at 60 a second; the
    // assertion after it tells the two apart.
    for (int frame = 0; frame < 60 * 20 && active("Canvas/CutSceneCanvas"); ++frame) rt.step(1);
    ASSERT_FALSE(active("Canvas/CutSceneCanvas"));
    rt.step(1);
    // The seat belt panel is left out of this list, so nothing is claimed about its return.
    for (const char* path : {"Canvas/Timer", "Canvas/Level", "Canvas/Coins"}) EXPECT_TRUE(active(path)) << path;
    EXPECT_TRUE(active("Canvas/InGameMessagePanel"));
}

TEST_F(CutSceneTest, AMessageTheLevelDoesNotHaveIsReportedAndNothingIsShown) {
    auto& scene = cutScene("Talky");
    scene.isShowMessageAfterCutSceneComplete = true;
    // An index past the end of the level's objective texts must give a console line with the cut
    // scene's object name instead of an empty panel.
    scene.messageIndex = 9;
    play(scene);
    scene.gameObject().setActive(false);
    EXPECT_FALSE(active("Canvas/InGameMessagePanel"));
    EXPECT_TRUE(console.contains("Talky: the level has no objective text 9"));
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

using OpeningCutSceneTest = GameplayTest;

TEST_F(OpeningCutSceneTest, TheEnvironmentsTourOpensALevelTheFirstTimeOnlyAndTheLevelsOwnOpeningAfter) {
    struct Visit {
        const char* playing;
        const char* notPlaying;
        bool tour;
    };
    // The order matters: the first visit stores firstTimecutScene, and the second finds it there
    // because both run in the same store. A fresh run between them would play the tour twice.
    for (const Visit& v : {Visit{"DayLevels/Level4/FirstTimeCutScene", "DayLevels/Level4/OpeningCutScene", true},
                           Visit{"DayLevels/Level4/OpeningCutScene", "DayLevels/Level4/FirstTimeCutScene", false}}) {
        SCOPED_TRACE(v.playing);
        open("1,4,1");
        rt.runFor(0.5);
        press("Canvas/StartPanel/Ok");
        rt.runFor(1);
        EXPECT_TRUE(active(v.playing));
        EXPECT_FALSE(active(v.notPlaying));
        EXPECT_EQ(active("MainCutScene"), v.tour);
        EXPECT_FALSE(active("Canvas/StartEngine"));
        // The key is already stored one second into the tour, not only at its end, and the second
        // visit leaves it at 1.
        EXPECT_EQ(engine::Prefs::getInt("firstTimecutScene", 0), 1);
        // This brings the time since the Ok press to 2.6 s, while the opening is still playing.
        rt.runFor(1.6);
        // the tour pops the environment's fuel bar up
        EXPECT_EQ(object("EnvironmentCanvas/FuelBar").transform().localScale().x > 0.5f, v.tour);
        // Ten seconds after the Ok press both kinds of opening must be over.
        rt.runFor(7.4);
        EXPECT_FALSE(active(v.playing));
        EXPECT_FALSE(active("MainCutScene"));
        EXPECT_TRUE(active("Canvas/StartEngine")) << "the opening hands back the start-engine button";
        press("Canvas/StartEngine");
        EXPECT_FALSE(GameManager::instance->playerController->rb->isKinematic()) << "and leaves the bus free to drive";
    }
}

} // namespace
} // namespace game::testing
