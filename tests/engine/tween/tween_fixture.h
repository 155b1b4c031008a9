#pragma once

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_scheduler.h"

namespace tween_test {

// A component carrying plain values to tween.
struct Holder : engine::Component {
    float value = 0;
    int count = 0;
};

class TweenTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::Scene& scene = rt.createScene("tweens");
    engine::TweenScheduler& tweens = engine::installTweens(rt);

    Holder& makeHolder(const char* name = "holder") { return scene.createObject(name).addComponent<Holder>(); }
    // Headless frames are exactly 1/60 s.
    void seconds(double s) { rt.runFor(s); }
};

} // namespace tween_test
