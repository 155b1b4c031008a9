/*
 * Holds a button back until a stored wall-clock time has passed, so the wait goes on while the
 * game is closed. onEnable reads the target from prefs, writing one if there is none or it can't
 * be read, and starts the countdown, which frees the button, stores the unlocked flag and then
 * hides the display. With the flag set, enabling goes straight to EndTimer. Both prefs keys must
 * be removed before the display is shown again for a new full wait to begin.
 */
#include "game/ui/TimedUnlock.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 to 1970-01-01, the system clock's epoch.
constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
// The last tick of 9999-12-31, the latest instant the stored form can name.
constexpr int64_t kLastTick = 3'155'378'975'999'999'999;
// Bit 63 is set on writing and masked off on reading, together with bit 62, which leaves the tick
// count; kLastTick fits in the low 62 bits.
constexpr uint64_t kLocalMark = uint64_t{1} << 63;
constexpr uint64_t kTickBits = (uint64_t{1} << 62) - 1;

// How often the countdown label is refreshed, and how long the pop-up stays before the timer
// display goes, in real seconds.
constexpr double kTick = 0.1;
constexpr double kPopupTime = 3;

int64_t ticksOf(Ticks t) { return t.count(); }

// A part of the countdown with at least two digits, the sign in front.
std::string twoDigits(int64_t v) { return fmt::format("{}{:02}", v < 0 ? "-" : "", std::llabs(v)); }

struct Parts {
    int64_t hours, minutes, seconds;
};

Parts partsOf(std::chrono::system_clock::duration span) {
    const int64_t ticks = std::chrono::duration_cast<Ticks>(span).count();
    constexpr int64_t second = 10'000'000;
    // Each part keeps the sign of the span, since division and remainder truncate towards zero:
    // -61.5 s gives 0, -1 and -1. Whole days are left out of the hours.
    return {(ticks / (3600 * second)) % 24, (ticks / (60 * second)) % 60, (ticks / second) % 60};
}

} // namespace

std::string TimedUnlock::storedTime(TimePoint instant) {
    // The Unix epoch gives 621355968000000000 ticks; with the top bit set, that is stored as
    // "-8602016068854775808".
    const int64_t ticks = ticksOf(std::chrono::duration_cast<Ticks>(instant.time_since_epoch())) + kTicksAtUnixEpoch;
    return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMark));
}

std::optional<TimedUnlock::TimePoint> TimedUnlock::readStoredTime(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be one number: "12x" stops early and is refused.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTickBits);
    if (ticks > kLastTick) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks - kTicksAtUnixEpoch)));
}

std::string TimedUnlock::countdownText(std::chrono::system_clock::duration span) {
    const Parts p = partsOf(span);
    return twoDigits(p.hours) + ":" + twoDigits(p.minutes) + ":" + twoDigits(p.seconds);
}

TimedUnlock::TimePoint TimedUnlock::now() const { return engine::WallClock::of(gameObject().runtime()).now(); }

void TimedUnlock::storeTarget() {
    engine::Prefs::setString(timePrefString, storedTime(now() + std::chrono::minutes(minutesToUnlock)));
}

void TimedUnlock::onEnable() {
    if (engine::Prefs::getInt(unlockPrefString, 0) == 1) {
        EndTimer();
        return;
    }
    // An existing target is kept, so hiding and showing the display does not restart the wait.
    if (!engine::Prefs::hasKey(timePrefString)) storeTarget();
    const std::string stored = engine::Prefs::getString(timePrefString);
    std::optional<TimePoint> target = readStoredTime(stored);
    if (!target) {
        // Left as it is, a damaged target would hold the button back for ever.
        engine::Console::log("TimedUnlock: the target time stored at " + timePrefString + " (\"" + stored +
                             "\") is not a valid number; a new one is written");
        storeTarget();
        target = readStoredTime(engine::Prefs::getString(timePrefString));
    }
    // If even the rewritten target can't be read, the wait is over almost at once instead of never
    // ending.
    dateTime_ = target.value_or(now());
    timeSpan_ = dateTime_ - now();
    TimeManager();
}

// Needs dateTime_ and timeSpan_ set first, as onEnable does.
void TimedUnlock::TimeManager() { startRoutine(countdown()); }

engine::Routine TimedUnlock::countdown() {
    if (normalButton) normalButton->setEnabled(false);
    for (;;) {
        const Parts left = partsOf(timeSpan_);
        // Half a second past the target still gives zero parts, so the loop goes on until a whole
        // second has gone by.
        if (left.minutes < 0 || left.seconds < 0) break;
        if (timerTextComponent) timerTextComponent->setText(countdownText(timeSpan_));
        co_await engine::waitReal(kTick);
        timeSpan_ = dateTime_ - now();
    }
    if (normalButton) {
        normalButton->setInteractable(true);
        normalButton->setEnabled(true);
    }
    // Stored before the pop-up is shown, so leaving during it does not bring the wait back.
    engine::Prefs::setInt(unlockPrefString, 1);
    if (unlock_popup) unlock_popup->setActive(true);
    co_await engine::waitReal(kPopupTime);
    co_await engine::waitReal(kTick);
    EndTimer();
}

void TimedUnlock::EndTimer() {
    if (normalButton) normalButton->setEnabled(true);
    if (timerTextComponent) timerTextComponent->setText("");
    // Comes last because it makes the parent inactive, and this component's own object with it.
    if (engine::GameObject* display = gameObject().parentObject()) display->setActive(false);
}

void TimedUnlock::reflect(engine::Reflector<TimedUnlock>& r) {
    r.field("timePrefString", &TimedUnlock::timePrefString)
        .field("unlockPrefString", &TimedUnlock::unlockPrefString)
        .field("minutesToUnlock", &TimedUnlock::minutesToUnlock)
        .field("timerTextComponent", &TimedUnlock::timerTextComponent)
        .field("normalButton", &TimedUnlock::normalButton)
        .field("unlock_popup", &TimedUnlock::unlock_popup)
        .method("EndTimer", &TimedUnlock::EndTimer)
        .method("TimeManager", &TimedUnlock::TimeManager);
}

} // namespace game
