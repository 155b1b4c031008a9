/*
 * Plays the UI preset each time the element is enabled: onEnable stops what is left from the last
 * showing, then starts the move, scale, fade and shake that are switched on. These run side by
 * side on one scheduler; the only chained step is the extra shake after a scale that ends. Move,
 * scale and shake belong to the element, while fades belong to images and labels, so the two
 * groups are stopped in different ways. Move, scale and fade write their start value at once, so a
 * delayed tween waits in its start state.
 */
#include "game/ui/TweenManager.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/soundManager.h"

namespace game {

namespace {
// The shake of the presets: direction changes per second and their spread, in degrees.
constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
} // namespace

// Null when the object carries a plain Transform rather than a UI one, so callers check it before
// use.
engine::RectTransform* TweenManager::rect() const { return dynamic_cast<engine::RectTransform*>(&transform()); }

engine::TweenScheduler& TweenManager::scheduler() const { return engine::installTweens(gameObject().runtime()); }

void TweenManager::onEnable() {
    engine::RectTransform* element = rect();
    if (!element) {
        engine::Console::log("TweenManager on \"" + gameObject().name() + "\" needs a UI element (RectTransform)");
        return;
    }
    // Shown again: whatever was running stops where it is and everything starts over.
    scheduler().kill(*element);
    // Stopping has to come before the blocks below, or it would end the tweens they start.
    // Clearing the list drops the dead handles, so it does not grow with each showing.
    for (auto& f : fades_) f.kill();
    fades_.clear();
    // The bool member hides the free function of the same name, hence the qualified call.
    if (playSound) ::game::playSound(&soundManager::click);
    if (isPosition) move(*element);
    if (isScale) scale(*element);
    if (isFade) fade();
    if (isShake) {
        auto shake = engine::shakeAnchoredPosition(scheduler(), *element, shakeDuration, strength, kVibrato, kRandomness,
                                                   false, true);
        // setUpdate(true) selects real time, so this shake also runs while the game is paused;
        // Shake() leaves it out and follows game time.
        shake.setEase(ease).setUpdate(true);
        if (shakeLoop) shake.setLoops(-1, shakeLoopType);
    }
}

// An axis whose flag is off keeps its current value at both ends. With only isY set, startY -200,
// endY 0 and the element at (40, 15), it is put at (40, -200) and travels to (40, 0).
void TweenManager::move(engine::RectTransform& element) {
    const engine::Vec2 now = element.anchoredPosition();
    element.setAnchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
    const engine::Vec2 end{isX ? endX : now.x, isY ? endY : now.y};
    auto tween = engine::tweenAnchoredPosition(scheduler(), element, end, duration);
    tween.setEase(ease).setUpdate(true).setDelay(positionDelay);
    if (isLoopable) tween.setLoops(-1, engine::LoopType::Restart);
}

// The one start value applies to all three axes; the defaults shrink the element from double size
// to normal. The delay here is delayDuration, separate from the positionDelay of the move, and the
// ease field is not applied.
void TweenManager::scale(engine::RectTransform& element) {
    element.setLocalScale(engine::Vec3(startScale));
    auto tween = scheduler().scale(element, endScale, duration);
    tween.setUpdate(true).setDelay(delayDuration);
    if (isScaleLoop) {
        tween.setLoops(-1, scaleLoopType);
        // An endless loop never completes, so the follow-up sound and shake are attached only to a
        // scale that plays once.
        return;
    }
    // The callback runs later, when the component may be gone, so it holds a Ref and tests it
    // instead of capturing a bare this.
    engine::Ref<TweenManager> self(this);
    tween.onComplete([self] {
        if (!self) return;
        if (self->playscalesound) ::game::playSound(&soundManager::click);
        // Does nothing unless isShake is on, so a scale without a shake simply ends here.
        self->Shake();
    });
}

// Fades the object's own image, then, if isChild is set, the enabled images and labels found
// through the children search. Every handle goes into fades_ so that the next onEnable can stop
// it.
void TweenManager::fade() {
    engine::TweenScheduler& s = scheduler();
    if (auto* own = gameObject().getComponent<engine::Image>()) {
        own->setAlpha(startFadeVal);
        fades_.push_back(engine::tweenAlpha(s, *own, endFadeVal, duration).setUpdate(true));
    }
    if (!isChild) return;
    for (engine::Image* image : gameObject().getComponentsInChildren<engine::Image>()) {
        // A disabled image is passed over completely and keeps the alpha it had.
        if (!image->enabled()) continue;
        image->setAlpha(startFadeVal);
        auto tween = engine::tweenAlpha(s, *image, endFadeVal, duration);
        tween.setEase(ease).setUpdate(true);
        if (isLoop) tween.setLoops(-1, fadeLoopType);
        fades_.push_back(tween);
    }
    for (engine::Text* label : gameObject().getComponentsInChildren<engine::Text>()) {
        if (!label->enabled()) continue;
        label->setAlpha(startFadeVal);
        // Labels take the ease as the images above do, but play once even when isLoop is set.
        fades_.push_back(engine::tweenAlpha(s, *label, endFadeVal, duration).setEase(ease).setUpdate(true));
    }
}

// Callable by name as well as from the scale callback, so it checks the flag and the element
// itself. It plays one round whatever shakeLoop says.
void TweenManager::Shake() {
    engine::RectTransform* element = rect();
    if (!isShake || !element) return;
    engine::shakeAnchoredPosition(scheduler(), *element, shakeDuration, strength, kVibrato, kRandomness, false, true);
}

void TweenManager::reflect(engine::Reflector<TweenManager>& r) {
    r.field("isScale", &TweenManager::isScale)
        .field("isScaleLoop", &TweenManager::isScaleLoop)
        .field("startScale", &TweenManager::startScale)
        .field("endScale", &TweenManager::endScale)
        .field("delayDuration", &TweenManager::delayDuration)
        .field("scaleLoopType", &TweenManager::scaleLoopType)
        .field("isPosition", &TweenManager::isPosition)
        .field("isLoopable", &TweenManager::isLoopable)
        .field("positionDelay", &TweenManager::positionDelay)
        .field("isX", &TweenManager::isX)
        .field("startX", &TweenManager::startX)
        .field("endX", &TweenManager::endX)
        .field("isY", &TweenManager::isY)
        .field("startY", &TweenManager::startY)
        .field("endY", &TweenManager::endY)
        .field("isShake", &TweenManager::isShake)
        .field("strength", &TweenManager::strength)
        .field("shakeDuration", &TweenManager::shakeDuration)
        .field("shakeLoop", &TweenManager::shakeLoop)
        .field("shakeLoopType", &TweenManager::shakeLoopType)
        .field("isFade", &TweenManager::isFade)
        .field("isChild", &TweenManager::isChild)
        .field("isLoop", &TweenManager::isLoop)
        .field("fadeLoopType", &TweenManager::fadeLoopType)
        .field("startFadeVal", &TweenManager::startFadeVal)
        .field("endFadeVal", &TweenManager::endFadeVal)
        .field("duration", &TweenManager::duration)
        .field("ease", &TweenManager::ease)
        .field("playSound", &TweenManager::playSound)
        .field("playscalesound", &TweenManager::playscalesound)
        .method("Shake", &TweenManager::Shake);
}

} // namespace game
