#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

// A running scene with one screen-space canvas (constant pixel size, 1280 x 720 screen) and
// helpers to place rectangles and drive the pointer.
class UiFixture : public ::testing::Test {
protected:
    static constexpr Vec2 kScreen{1280, 720};

    Runtime rt;
    Scene& scene = rt.createScene("ui");
    Input& input = Input::of(rt);
    UiSystem& ui = UiSystem::of(rt);
    GameObject& canvasObject = makeCanvas("Canvas", 0);

    static RectTransform& rectOf(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }

    GameObject& makeCanvas(const std::string& name, int sortingOrder) {
        GameObject& o = scene.createObject(name, std::make_unique<RectTransform>());
        o.addComponent<Canvas>().setSortingOrder(sortingOrder);
        return o;
    }

    // A rectangle of `size` whose lower-left corner sits at `corner` of its parent.
    GameObject& element(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size) {
        GameObject& o = scene.createObject(name, std::make_unique<RectTransform>());
        o.transform().setParent(&parent.transform(), false);
        RectTransform& r = rectOf(o);
        r.setAnchorMin({0, 0});
        r.setAnchorMax({0, 0});
        r.setPivot({0, 0});
        r.setAnchoredPosition(corner);
        r.setSizeDelta(size);
        return o;
    }

    Button& button(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size) {
        GameObject& o = element(name, parent, corner, size);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }

    // Covers the whole parent with a raycast image.
    GameObject& overlay(const std::string& name, GameObject& parent) {
        GameObject& o = element(name, parent, {0, 0}, {0, 0});
        rectOf(o).setAnchorMax({1, 1});
        o.addComponent<Image>();
        return o;
    }

    void pointer(Vec2 at, bool down, int id = 0) {
        input.setPointer(at, down, id);
        rt.step();
    }
    void tap(Vec2 at) {
        pointer(at, true);
        pointer(at, false);
    }
};

} // namespace engine::test
