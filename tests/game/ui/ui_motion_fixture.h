#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_components.h"

namespace game::testing {

// A running scene with one screen-space canvas on a 1280 x 720 screen, and helpers to place UI
// elements on it and add a preset to an element while it is inactive, so that showing it starts
// the preset with the fields the test set.
class UiMotionTest : public ::testing::Test {
protected:
    // Copies of templates (coins) need their classes registered.
    UiMotionTest() {
        engine::registerUiComponents();
        registerUiMotionComponents();
    }

    engine::Runtime rt;
    engine::Scene& scene = rt.createScene("ui");
    engine::TweenScheduler& tweens = engine::installTweens(rt);
    engine::GameObject& canvas = makeCanvas();

    static engine::RectTransform& rectOf(engine::GameObject& o) { return static_cast<engine::RectTransform&>(o.transform()); }

    engine::GameObject& makeCanvas() {
        engine::GameObject& o = scene.createObject("Canvas", std::make_unique<engine::RectTransform>());
        o.addComponent<engine::Canvas>();
        return o;
    }

    // An element of `size` whose centre sits `at` from the lower-left corner of its parent.
    engine::GameObject& element(const std::string& name, engine::GameObject* parent = nullptr, engine::Vec2 at = {0, 0},
                                engine::Vec2 size = {100, 100}) {
        engine::GameObject& o = scene.createObject(name, std::make_unique<engine::RectTransform>());
        o.transform().setParent(&(parent ? *parent : canvas).transform(), false);
        engine::RectTransform& r = rectOf(o);
        r.setAnchorMin({0, 0});
        r.setAnchorMax({0, 0});
        r.setAnchoredPosition(at);
        r.setSizeDelta(size);
        return o;
    }

    // An inactive element carrying a new T; the test sets its fields and then shows it.
    template <class T>
    T& preset(const std::string& name = "element", engine::GameObject* parent = nullptr, engine::Vec2 at = {0, 0}) {
        engine::GameObject& o = element(name, parent, at);
        o.setActive(false);
        return o.addComponent<T>();
    }

    void seconds(double s) { rt.runFor(s); }
    void paused(bool p) { rt.time().setTimeScale(p ? 0 : 1); }
};

} // namespace game::testing
