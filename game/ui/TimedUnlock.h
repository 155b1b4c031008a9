#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

// Holds a button back until a wall-clock wait has passed, counting down in a label. The target
// instant is stored the first time it is shown, so the wait goes on while the game is closed;
// once over, a pop-up shows, the button works for good and the timer display goes away.
class TimedUnlock : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    std::string timePrefString = "TIMED_UNLOCK_";
    std::string unlockPrefString = "UNLOCK_STATUS_";
    int minutesToUnlock = 10;
    engine::Ref<engine::Text> timerTextComponent;
    engine::Ref<engine::Button> normalButton;
    engine::Ref<engine::GameObject> unlock_popup;

    void onEnable() override;

    // Frees the button and hides the timer display.
    void EndTimer();
    // Starts the countdown (it runs by itself once shown).
    void TimeManager();

    TimePoint target() const { return dateTime_; }

    // The stored form of an instant: the decimal text of a 64-bit number holding 100-nanosecond
    // ticks since 0001-01-01 UTC in its low 62 bits, with the top bit set to mark local time.
    static std::string storedTime(TimePoint instant);
    // The instant a stored text names, or nothing when it is not one.
    static std::optional<TimePoint> readStoredTime(std::string_view text);
    // "HH:MM:SS" of a signed span: hours below 24, each part truncated towards zero.
    static std::string countdownText(std::chrono::system_clock::duration span);

    static void reflect(engine::Reflector<TimedUnlock>& r);

private:
    engine::Routine countdown();
    TimePoint now() const;
    void storeTarget();

    TimePoint dateTime_{};
    std::chrono::system_clock::duration timeSpan_{};
};

} // namespace game
