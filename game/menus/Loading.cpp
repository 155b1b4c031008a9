/*
 * Loads one scene after a delay, and `onEnable` picks which of two paths measures it: a routine
 * that waits, or `update` filling a bar. `is_fill` keeps them apart, since `update` does nothing
 * while it is true.
 */
#include "game/menus/Loading.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

void Loading::awake() {
    if (fillbar) fillbar->setFillAmount(0);
}

void Loading::setLabel(const std::string& text) {
    if (percantagetxt) percantagetxt->setText(text);
}

void Loading::onEnable() {
    setLabel("");
    if (fillbar) fillbar->setFillAmount(0);
    if (isSplash) {
        is_fill = true;
        startRoutine(splash());
        return;
    }
    is_fill = false;
    gameObject().runtime().time().setTimeScale(1);
}

engine::Routine Loading::splash() {
    // Here `speed` is a wait in seconds; in bar mode it is the rate of easing.
    co_await engine::waitScaled(speed);
    gameObject().runtime().loadScene(SceneIndex);
}

void Loading::update() {
    if (is_fill) return;
    // The bar is timed, not a measure of loading: it eases towards 110 % and loads at 90 %.
    double current = fillbar ? fillbar->fillAmount() : 0;
    double factor = std::clamp(gameObject().runtime().time().unscaledDeltaTime() * speed, 0.0, 1.0);
    // With speed 2 and a 0.1 s frame the factor is 0.2, so an empty bar goes to 0.22 and the label
    // reads 22%.
    double fill = current + (1.1 - current) * factor;
    if (fill >= 0.9) {
        // Set before the load, so that later frames do not ask for the scene again.
        is_fill = true;
        if (fillbar) fillbar->setFillAmount(1);
        setLabel("100%");
        gameObject().runtime().loadScene(SceneIndex);
        return;
    }
    if (fillbar) fillbar->setFillAmount(static_cast<float>(fill));
    setLabel(std::to_string(static_cast<int>(fill * 100)) + "%");
}

void Loading::reflect(engine::Reflector<Loading>& r) {
    r.field("SceneIndex", &Loading::SceneIndex)
        .field("fillbar", &Loading::fillbar)
        .field("speed", &Loading::speed)
        .field("percantagetxt", &Loading::percantagetxt)
        .field("isSplash", &Loading::isSplash);
}

} // namespace game
