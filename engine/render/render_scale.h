#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace engine {

// How much of the screen's resolution the 3D view is drawn at; the UI is always drawn at full
// resolution over it. Fixed, or automatic: while the frames of the last second mostly miss their
// budget, the scale steps down, never below the floor. A step that did not make frames faster is
// taken back and the scale stays there (on software GL the stretch onto the screen can cost more
// than the pixels saved).
class RenderScale {
public:
    // The lowest scale: at 1280×720 the view is then drawn at 768×432, where signs and the bus's
    // lettering still read; below it the picture turns to mush on a phone-sized screen.
    static constexpr float kFloor = 0.6f;
    static constexpr float kStep = 0.1f;
    // Frames looked at before a step: a second at 60 fps, so one slow frame (a load, a hitch) is
    // never taken for a slow machine.
    static constexpr size_t kWindow = 60;
    // What a step must save of the frame to be kept: less is lost in the machine's own jitter.
    static constexpr double kWorthwhile = 0.05;

    // A fixed scale (brought into kFloor..1).
    static RenderScale fixed(float scale);
    // Starts at full resolution and lowers itself when frames take longer than `budget` seconds.
    static RenderScale automatic(double budget);

    float value() const { return value_; }
    bool isAutomatic() const { return automatic_; }
    // Tells how long the last frame took, start to start; true when the scale changed.
    bool frameTook(double seconds);
    // "100%", "80%": the scale as the console line and settings show it.
    std::string percent() const;

private:
    float value_ = 1;
    bool automatic_ = false;
    double budget_ = 0;
    std::array<double, kWindow> frames_{};
    size_t count_ = 0;
    double before_ = 0;   // the median frame before the last step down, 0 when none was taken
    float previous_ = 1;  // the scale before it
    bool settled_ = false;
};

} // namespace engine
