/*
 * Checks a countdown that holds a button until a stored target time, and the daily bonus that
 * starts the next wait. The wall clock is replaced by a fixed start plus the runtime's real time,
 * so advancing the runtime moves the countdown exactly. State passes through the preferences: one
 * key holds the target and another the unlocked status, and tests write them before showing the
 * display to imitate an earlier session. Separate tests cover the stored number format and the
 * countdown text without a scene.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/state/coins.h"
#include "game/state/constant.h"
#include "game/ui/DailyBonus.h"
#include "game/ui/TimedUnlock.h"
#include "tests/game/ui/ui_motion_fixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// 2026-03-01 12:00:00 UTC, a fixed calendar time the test clock starts from.
const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1772366400));

// A timer display (panel > timer with its label), the button it holds and the pop-up, on a clock
// that moves with the runtime's real time unless the test moves it further.
class TimedUnlockTest : public testing::UiMotionTest {
protected:
    // The display is made inactive before the timer is added, so a test can still change the wait
    // or the preferences before show() starts it. The clock source reads the offset and real time
    // on each call, so later changes take effect.
    TimedUnlockTest() {
        engine::WallClock::of(rt).setSource([this] { return kStart + offset + realTime(); });
        display.setActive(false);
        unlock = &element("timer", &display).addComponent<TimedUnlock>();
        label = &element("label", &display).addComponent<engine::Text>();
        popup.setActive(false);
        unlock->timerTextComponent = label;
        unlock->normalButton = &button;
        unlock->unlock_popup = &popup;
    }

    Clock::duration realTime() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(rt.time().realtimeSinceStartup()));
    }
    bool buttonWorks() const { return button.acceptsInput(); }
    void show() { display.setActive(true); }

    Clock::duration offset{};
    engine::GameObject& display = element("display");
    // The button and the pop-up sit on the canvas and not below the display, so hiding the display
    // does not hide them.
    engine::Button& button = element("bonus").addComponent<engine::Button>();
    engine::GameObject& popup = element("popup");
    TimedUnlock* unlock = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(TimedUnlockTest, FirstShowingStoresATargetTenMinutesAheadAndCountsDown) {
    show();
    const auto stored = TimedUnlock::readStoredTime(engine::Prefs::getString("TIMED_UNLOCK_"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, kStart + 10min);
    EXPECT_FALSE(buttonWorks());
    // 9 min 59.9 s remain, and the label drops the fraction.
    seconds(0.1);
    EXPECT_EQ(label->text(), "00:09:59");
    seconds(60);
    EXPECT_EQ(label->text(), "00:08:59");
    EXPECT_FALSE(buttonWorks());
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(TimedUnlockTest, TheLabelReadsZeroForASecondAfterTheTargetThenTheButtonIsFreed) {
    unlock->minutesToUnlock = 1;
    show();
    // The remaining time is -0.05 s here and -0.9 s at the next check; both truncate to zero whole
    // seconds. Only at 61.1 s, with -1.1 s left, does a part turn negative and the button come
    // free.
    seconds(60.05);
    EXPECT_EQ(label->text(), "00:00:00");
    seconds(0.85);
    EXPECT_EQ(label->text(), "00:00:00");
    EXPECT_FALSE(buttonWorks());
    seconds(0.2);
    EXPECT_TRUE(buttonWorks());
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(engine::Prefs::getInt("UNLOCK_STATUS_"), 1);
}

TEST_F(TimedUnlockTest, ATargetPassedWhileClosedUnlocksAtOnceAndTheDisplayGoesAfterThePopup) {
    engine::Prefs::setString("TIMED_UNLOCK_", TimedUnlock::storedTime(kStart - 2h - 5min));
    show();
    // No frame has run yet, so the unlock happens within the activation itself.
    EXPECT_TRUE(buttonWorks());
    EXPECT_TRUE(popup.activeSelf());
    // The display outlasts the unlock by a little over three seconds. Hiding it must clear the
    // label but keep the button working.
    seconds(3.05);
    EXPECT_TRUE(display.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(display.activeSelf());
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(buttonWorks());
}

TEST_F(TimedUnlockTest, AlreadyUnlockedHidesTheDisplayAtOnceWithoutReadingTheTarget) {
    engine::Prefs::setInt("UNLOCK_STATUS_", 1);
    // Reading this text as a target would log a line, so the empty console at the end shows that
    // the unlocked status is checked first. The old label and the disabled button make sure both
    // are really updated.
    engine::Prefs::setString("TIMED_UNLOCK_", "not a time");
    label->setText("00:01:00");
    button.setEnabled(false);
    engine::ConsoleCapture console;
    show();
    EXPECT_FALSE(display.activeSelf());
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(buttonWorks());
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(TimedUnlockTest, AWaitOfADayOrMoreShowsOnlyTheHoursBelowTwentyFour) {
    unlock->minutesToUnlock = 25 * 60;
    show();
    seconds(0.1);
    // 24 h 59 min 59.9 s remain. The whole day is dropped, leaving zero hours.
    EXPECT_EQ(label->text(), "00:59:59");
}

// The stored target is read back every time; left as it is, a damaged one would hold the button for ever.
TEST_F(TimedUnlockTest, ADamagedTargetIsReplacedWithOneLineAndTheWaitStartsOver) {
    // The samples include a valid number with a stray character after it and one too large for 64
    // bits. Hiding and showing the display makes the timer read the preference again.
    for (const char* damaged : {"", "soon", "12:30", "-8592549220854775808x", "99999999999999999999"}) {
        engine::Prefs::setString("TIMED_UNLOCK_", damaged);
        engine::ConsoleCapture console;
        display.setActive(false);
        show();
        EXPECT_EQ(console.lines().size(), 1u) << damaged;
        EXPECT_NE(console.lines().front().find("TIMED_UNLOCK_"), std::string::npos) << damaged;
        const auto stored = TimedUnlock::readStoredTime(engine::Prefs::getString("TIMED_UNLOCK_"));
        ASSERT_TRUE(stored) << damaged;
        EXPECT_EQ(*stored, unlock->target());
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::minutes>(*stored - (kStart + offset + realTime())), 10min);
        EXPECT_FALSE(buttonWorks());
    }
}

TEST(TimedUnlockFormat, StoredTimesAreLocalMarkedTicksSinceYearOne) {
    // 2000-01-01 00:00:00 UTC is 630822816000000000 ticks; the top bit marks the value as local time.
    const Clock::time_point y2k = Clock::time_point(std::chrono::seconds(946684800));
    // Setting the top bit of a signed 64-bit value subtracts 2^63: 630822816000000000 -
    // 9223372036854775808 = -8592549220854775808.
    EXPECT_EQ(TimedUnlock::storedTime(y2k), "-8592549220854775808");
    EXPECT_EQ(TimedUnlock::readStoredTime("-8592549220854775808"), y2k);
    // Reading clears both top bits, whichever kind the value was written as.
    EXPECT_EQ(TimedUnlock::readStoredTime("630822816000000000"), y2k);
    EXPECT_EQ(TimedUnlock::readStoredTime(std::to_string(630822816000000000LL | (1LL << 62))), y2k);
    const Clock::time_point now = kStart + 123456789us;
    // A tick is 100 ns, so a time in whole microseconds survives the round trip exactly.
    EXPECT_EQ(TimedUnlock::readStoredTime(TimedUnlock::storedTime(now)), now);
    // The whole text must be one plain decimal number. The last sample is 2^63, one more than a
    // signed 64-bit value can hold.
    for (const char* bad : {"", " 1", "1 ", "+-1", "0x10", "1e9", "9223372036854775808"})
        EXPECT_FALSE(TimedUnlock::readStoredTime(bad)) << '"' << bad << '"';
}

TEST(TimedUnlockFormat, CountdownPartsAreTruncatedTowardsZero) {
    EXPECT_EQ(TimedUnlock::countdownText(9min + 59s + 900ms), "00:09:59");
    EXPECT_EQ(TimedUnlock::countdownText(-900ms), "00:00:00");
    // Each part is truncated by itself, so -61 s gives -1 minute and -1 second, both with their
    // sign.
    EXPECT_EQ(TimedUnlock::countdownText(-61s), "00:-01:-01");
    EXPECT_EQ(TimedUnlock::countdownText(49h + 5s), "01:00:05");
}

TEST_F(TimedUnlockTest, ADailyBonusPaysAndStartsTheNextWait) {
    auto& bonus = button.gameObject().addComponent<DailyBonus>();
    bonus.coins = 250;
    bonus.timer = unlock;
    unlock->minutesToUnlock = 24 * 60;
    engine::Prefs::setString("TIMED_UNLOCK_", TimedUnlock::storedTime(kStart - 1min));
    show();
    ASSERT_TRUE(buttonWorks());
    bonus.Collect();  // while the pop-up is still up
    // This passes the moment at which the earlier unlock would have hidden the display. Collecting
    // has to cancel that, and the new 24-hour wait then shows 23:59:56 with 3.2 s gone.
    seconds(3.2);
    EXPECT_EQ(constant::getPrefValue(constant::coins), 250);
    EXPECT_TRUE(display.activeSelf());
    EXPECT_FALSE(buttonWorks());
    EXPECT_EQ(engine::Prefs::getInt("UNLOCK_STATUS_"), 0);
    EXPECT_EQ(label->text(), "23:59:56");
}

TEST_F(TimedUnlockTest, ADailyBonusStopsAtTheLimitOfTheBalance) {
    auto& bonus = button.gameObject().addComponent<DailyBonus>();
    bonus.coins = 250;
    // The full bonus would pass the limit by 150, so only 100 of it is added. No timer is set
    // here, and collecting still has to pay.
    engine::Prefs::setInt("Coins", kMaxCoins - 100);
    bonus.Collect();
    EXPECT_EQ(constant::getPrefValue(constant::coins), kMaxCoins);
}

} // namespace
} // namespace game
