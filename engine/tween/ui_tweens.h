/*
 * Wraps a UI component's getter and setter in lambdas and hands them to the scheduler, with the
 * component itself as the target. That key ties the tween to the component's life: the lambdas
 * hold a raw pointer, and the scheduler stops a tween whose target is destroyed. Tweens on one
 * component share the key, so kill(image) ends its colour, alpha and fill tweens together.
 */
#pragma once

// Shortcuts for the UI components. Header only, so the tween library itself does not depend on
// the UI one; whoever uses these links engine_ui anyway.

#include "engine/tween/tween_scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace engine {

inline TweenHandle tweenAnchoredPosition(TweenScheduler& s, RectTransform& t, const Vec2& end, float duration) {
    RectTransform* p = &t;
    return s.toVec2(t, [p] { return p->anchoredPosition(); }, [p](Vec2 v) { p->setAnchoredPosition(v); }, end,
                    duration);
}

// The position is read when the shake starts, not here, and the shake returns to it. With vibrato
// 10, a 0.5 second shake changes direction about 5 times.
inline TweenHandle shakeAnchoredPosition(TweenScheduler& s, RectTransform& t, float duration, float strength,
                                         int vibrato = 10, float randomness = 90, bool snapping = false,
                                         bool fadeOut = true) {
    RectTransform* p = &t;
    return s.shake(t, [p] { return p->anchoredPosition(); }, [p](Vec2 v) { p->setAnchoredPosition(v); }, duration,
                   strength, vibrato, randomness, snapping, fadeOut);
}

inline TweenHandle tweenColor(TweenScheduler& s, Image& image, const Color& end, float duration) {
    Image* p = &image;
    return s.toColor(image, [p] { return p->color(); }, [p](Color c) { p->setColor(c); }, end, duration);
}

// Goes through the float overload of to(), so the tween reads and writes alpha alone and never
// calls setColor.
inline TweenHandle tweenAlpha(TweenScheduler& s, Image& image, float end, float duration) {
    Image* p = &image;
    return s.to(image, [p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, end, duration);
}

inline TweenHandle tweenFillAmount(TweenScheduler& s, Image& image, float end, float duration) {
    Image* p = &image;
    return s.to(image, [p] { return p->fillAmount(); }, [p](float f) { p->setFillAmount(f); }, end, duration);
}

inline TweenHandle tweenColor(TweenScheduler& s, Text& text, const Color& end, float duration) {
    Text* p = &text;
    return s.toColor(text, [p] { return p->color(); }, [p](Color c) { p->setColor(c); }, end, duration);
}

inline TweenHandle tweenAlpha(TweenScheduler& s, Text& text, float end, float duration) {
    Text* p = &text;
    return s.to(text, [p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, end, duration);
}

// Keyed by the group, so killing the tweens of an Image or Text component leaves this one running.
inline TweenHandle tweenAlpha(TweenScheduler& s, UiGroup& group, float end, float duration) {
    UiGroup* p = &group;
    return s.to(group, [p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, end, duration);
}

} // namespace engine
