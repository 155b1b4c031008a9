/*
 * Plays levels through the gameplay fixture and checks which analytics events reach the console
 * and the recorded lines. Events pass once the dependency check has succeeded, so the tests choose
 * whether to wait for it before or after opening a level.
 */
#include "gameplay_fixture.h"

#include <nlohmann/json.hpp>

#include "game/analytics/FbAnalytics.h"

namespace game::testing {
namespace {

using AnalyticsFlowTest = GameplayTest;

TEST_F(AnalyticsFlowTest, EventsBeforeTheSdkIsReadyAreDroppedAndLaterOnesAreSent) {
    open("1,3,1");
    EXPECT_FALSE(console.contains("Start_CareerMode_Day_LevelNo_3")) << "the check has not answered yet";
    waitForAnalytics();
    ASSERT_TRUE(FbAnalytics::Instance && FbAnalytics::Instance->analyticsInitialized);
    // Winning first settles the level: the failure that follows adds no event. The single line
    // also shows that the early start event was dropped, not queued for later.
    gameplay().winGame();
    gameplay().FailedGame();
    EXPECT_EQ(console.count("Complete_CareerMode_Day_LevelNo_3"), 1);
    auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    auto event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event["name"], "Complete_CareerMode_Day_LevelNo_3");
    EXPECT_TRUE(event["time"].is_number());
}

TEST_F(AnalyticsFlowTest, EveryOpeningSendsOneStartEvent) {
    // As in a real run, the service comes from an earlier scene and is ready before the level.
    auto& boot = rt.createScene("boot", 0);
    // Ready before the level opens, so that the first start event is not lost to the pending
    // check.
    boot.createObject("FbAnalytics").addComponent<FbAnalytics>();
    waitForAnalytics();
    open("3,2,1");
    rt.step(2);
    for (int restart = 0; restart < 2; ++restart) {
        press("Canvas/Pause");
        press("Canvas/PausePanel/Restart");
        rt.runFor(1.5);
    }
    // One opening and two restarts make three events.
    EXPECT_EQ(console.count("Start_RaceMode_LevelNo_2"), 3);
    EXPECT_EQ(analyticsLines().size(), 3u);
    EXPECT_EQ(rt.findObjectsOfType<FbAnalytics>().size(), 1u) << "the gameplay scene's copy removes itself";
}

// Repeated results must not repeat the event, and a failure after the win must not be reported.
TEST_F(AnalyticsFlowTest, NightLevelElevenCompletesExactlyOnce) {
    open("2,11,5");
    waitForAnalytics();
    gameplay().winGame();
    gameplay().winGame();
    gameplay().FailedGame();
    EXPECT_EQ(console.count("Complete_CareerMode_Night_LevelNo_11"), 1);
    EXPECT_FALSE(console.contains("Failed_CareerMode_Night_LevelNo_11"));
}

TEST_F(AnalyticsFlowTest, AnUnavailableSdkReportsOnceAndSendsNothing) {
    // Set before the level opens, so that the check finds this result when it answers.
    rt.service<engine::Analytics>().setCheckResult(engine::DependencyStatus::UnavailableMissing);
    open("1,1,1");
    waitForAnalytics();
    EXPECT_EQ(console.count("Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    // A result that would normally send an event, used here to show that nothing gets through.
    gameplay().FailedGame();
    EXPECT_FALSE(console.contains("Failed_CareerMode_Day_LevelNo_1"));
    EXPECT_TRUE(analyticsLines().empty());
    EXPECT_EQ(FbAnalytics::Instance->dependencyStatus, engine::DependencyStatus::UnavailableMissing);
}

} // namespace
} // namespace game::testing
