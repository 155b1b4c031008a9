/*
 * Builds small text, fade and toggle effects out of scheduler tweens. Both TypeWriter forms go
 * through count, which tweens a private integer and hands each value to a callback that writes the
 * label. Toggle uses a similar integer purely as a timer, and Fade tweens the alpha directly.
 */
#include "game/ui/TweenWrapper.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

namespace {

engine::TweenScheduler& schedulerOf(const engine::Component& c) { return engine::installTweens(c.gameObject().runtime()); }

// A counter the tween moves; owned by the tween's callbacks, so it lives exactly as long as they do.
engine::TweenHandle count(engine::Text& label, int from, int to, int speed, std::function<void(int)> show) {
    // Shared because the getter, setter and callbacks all use it after this function has returned.
    auto value = std::make_shared<int>(from);
    // The tween is one second long and the time scale sets its real length: speed 4 finishes in a
    // quarter of a second.
    auto tween = schedulerOf(label).toInt(
        label, [value] { return *value; }, [value](int v) { *value = v; }, to, 1);
    // The scheduler's last frame of a tween completes it rather than updating it: show that one too.
    tween.setTimeScale(static_cast<float>(speed)).onUpdate([value, show] { show(*value); }).onComplete([value, show] {
        show(*value);
    });
    return tween;
}

} // namespace

void TweenWrapper::TypeWriter(engine::Text& textComponent, const std::string& endVal, int speed) {
    engine::Text* label = &textComponent;
    count(textComponent, 0, static_cast<int>(endVal.size()), speed, [label, endVal](int n) {
        // Shows the first n characters, so "abc" grows from "a" to "ab" to "abc". The clamp keeps
        // a negative count from becoming a huge size_t.
        label->setText(endVal.substr(0, static_cast<size_t>(std::max(n, 0))));
    });
}

void TweenWrapper::TypeWriter(engine::Text& textComponent, int endVal, int startingVal, int speed) {
    engine::Text* label = &textComponent;
    count(textComponent, startingVal, endVal, speed, [label](int n) { label->setText(std::to_string(n)); });
}

void TweenWrapper::Toggle(engine::GameObject& obj, bool endVal, float duration) {
    engine::GameObject* target = &obj;
    // The counter's value is never shown. Its tween has zero length, so the delay alone decides
    // when onComplete sets the flag.
    auto tick = std::make_shared<int>(0);
    engine::installTweens(obj.runtime())
        .toInt(obj, [tick] { return *tick; }, [tick](int v) { *tick = v; }, 1, 0)
        .setDelay(duration)
        .onComplete([target, endVal] { target->setActive(endVal); });
}

// Here speed is a length in seconds, not a rate as in TypeWriter: 3 means a three-second fade.
void TweenWrapper::Fade(engine::Image& imageComponent, float endVal, float startVal, int speed) {
    imageComponent.setAlpha(startVal);
    engine::tweenAlpha(schedulerOf(imageComponent), imageComponent, endVal, static_cast<float>(speed));
}

void TweenWrapper::Fade(engine::Text& textComponent, float endVal, float startVal, int speed) {
    textComponent.setAlpha(startVal);
    engine::tweenAlpha(schedulerOf(textComponent), textComponent, endVal, static_cast<float>(speed));
}

} // namespace game
