/*
 * Runs real levels frame by frame to check the time label, the pause and the racing countdown. A
 * test opens a level, steps it until its objects exist, presses Ok and then the engine button, and
 * reads the result from the panels on the canvas and from LevelTime. The level timer must stop
 * with the pause, while the racing countdown must keep going through it.
 */
#include "gameplay_fixture.h"

#include "engine/audio/audio_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/level/LevelController.h"

namespace game::testing {
namespace {

using TimerTest = GameplayTest;

TEST_F(TimerTest, ShowsMinutesAndSecondsAndStandsStillWhilePaused) {
    open("1,2,1");
    rt.step(1);
    ASSERT_TRUE(GameManager::instance);
    auto* level = dynamic_cast<LevelController*>(GameManager::instance->currentlevel.get());
    ASSERT_TRUE(level);
    // The time is replaced before the engine starts, because the drive takes its limit from the
    // level at that point.
    level->levelTime = 65;
    rt.step(1);
    press("Canvas/StartPanel/Ok");
    press("Canvas/StartEngine");
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
    rt.step(1);
    // One frame after the start slightly less than 65 s remain, and the label drops the fraction:
    // 64 whole seconds read 01:04.
    EXPECT_EQ(text("Canvas/Timer"), "01:04");
    rt.runFor(2);
    EXPECT_EQ(text("Canvas/Timer"), "01:02");

    press("Canvas/Pause");
    EXPECT_TRUE(active("Canvas/PausePanel"));
    // The label shows whole seconds only, so the raw time is kept as well to catch a drift of less
    // than a second.
    float held = gameplay().LevelTime;
    rt.runFor(10);
    EXPECT_EQ(text("Canvas/Timer"), "01:02");
    EXPECT_FLOAT_EQ(gameplay().LevelTime, held);

    press("Canvas/PausePanel/Resume");
    EXPECT_FALSE(active("Canvas/PausePanel"));
    rt.runFor(63);
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
    rt.runFor(5);
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
    EXPECT_FALSE(gameplay().once) << "running out of time must not end the level";
    EXPECT_FALSE(active("Canvas/LevelFailedPanel"));
}

TEST_F(TimerTest, RacingCountdownRunsInRealTimeWhilePausedAndThenStartsTheDrive) {
    open("3,1,1");
    rt.step(2);
    auto* silent = rt.service<engine::AudioSystem>().silent();
    ASSERT_NE(silent, nullptr);
    press("Canvas/StartPanel/Ok");
    press("Canvas/StartEngine");
    EXPECT_TRUE(active("Canvas/CountdownPanel"));
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    press("Canvas/Pause");
    ASSERT_EQ(rt.time().timeScale(), 0);

    auto* icon = object("Canvas/CountdownPanel/Number").getComponent<engine::Image>();
    auto shows = [&](const char* file) {
        return icon->sprite() && icon->sprite()->path().find(file) != std::string::npos;
    };
    EXPECT_TRUE(active("Canvas/CountdownPanel/Number"));
    EXPECT_TRUE(shows("countdown_3.png"));
    // The extra 0.02 s puts each later look just past a change of picture: 1.02 s shows 2, 2.02 s
    // shows 1, 3.02 s shows Go, and 4.02 s finds the controls on.
    rt.runFor(1.02);
    EXPECT_TRUE(shows("countdown_2.png"));
    rt.runFor(1);
    EXPECT_TRUE(shows("countdown_1.png"));
    rt.runFor(1);
    EXPECT_FALSE(active("Canvas/CountdownPanel/Number"));
    EXPECT_TRUE(active("Canvas/CountdownPanel/Go"));
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    rt.runFor(1);
    EXPECT_TRUE(active("Canvas/ControlPanel"));
    EXPECT_FALSE(active("Canvas/CountdownPanel"));
    EXPECT_GT(gameplay().LevelTime, 0) << "the timer starts when the countdown ends";

    // Other sounds may have played too, so only the four countdown clips are picked out, in the
    // order they were heard.
    std::vector<std::string> heard;
    for (auto& p : silent->played())
        for (const char* clip : {"three", "two", "one", "start"})
            if (p.clip.ends_with(std::string("/sounds/") + clip + ".wav")) heard.push_back(clip);
    EXPECT_EQ(heard, (std::vector<std::string>{"three", "two", "one", "start"}));
}

TEST_F(TimerTest, RacingWithoutACountdownPanelLeavesTheLevelWithoutControlsOrTimer) {
    open("3,1,1");
    rt.step(2);
    gameplay().threeTwoOnePanel = nullptr;
    press("Canvas/StartPanel/Ok");
    press("Canvas/StartEngine");
    // Six seconds is longer than the whole countdown of about four, so a late start of the drive
    // would still be noticed.
    rt.runFor(6);
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    EXPECT_FALSE(active("Canvas/StartEngine"));
    EXPECT_EQ(gameplay().LevelTime, 0);
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
}

} // namespace
} // namespace game::testing
