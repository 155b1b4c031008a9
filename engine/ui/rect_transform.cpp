/*
 * Resolves where a UI rectangle lies on the screen. A placement is found by recursing up the
 * parent chain to the root canvas, or to the topmost rectangle, and composing origin and scale on
 * the way back down. The public queries read a part of that result or combine its parts. Results
 * are not cached, so a query walks the ancestors again.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform::Placement RectTransform::placement(Vec2 screenSize) const {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) {
        if (canvas->renderMode() == RenderMode::WorldSpace)
            return {Vec2(0), Vec2(1), Rect{-pivot_ * sizeDelta_, sizeDelta_}};
        // Dividing by the scale keeps the canvas covering the whole screen: with k = 2, a 1280x720
        // screen is 640x360 units. A zero scale would break the division.
        float k = canvas->scaleFactor(screenSize);
        return {Vec2(0), Vec2(k), Rect{Vec2(0), screenSize / k}};
    }
    auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    // Outside any canvas the screen itself is the parent, one unit per pixel.
    Placement outer = parentRect ? parentRect->placement(screenSize) : Placement{Vec2(0), Vec2(1), Rect{Vec2(0), screenSize}};
    const Rect& p = outer.local;
    Vec2 lowAnchor = p.min + anchorMin_ * p.size;
    Vec2 highAnchor = p.min + anchorMax_ * p.size;
    // Anchors 0 and 1 in an 800 wide parent with a sizeDelta of -20 give a width of 780; with
    // pivot 0.5 and no offset that leaves 10 on each side.
    Vec2 size = highAnchor - lowAnchor + sizeDelta_;
    Vec2 pivotAt = glm::mix(lowAnchor, highAnchor, pivot_) + anchoredPosition_;
    Vec2 scale(localScale().x, localScale().y);
    return {outer.origin + outer.scale * pivotAt, outer.scale * scale, Rect{-pivot_ * size, size}};
}

Rect RectTransform::rect(Vec2 screenSize) const { return placement(screenSize).local; }

Vec2 RectTransform::scaleToScreen(Vec2 screenSize) const { return placement(screenSize).scale; }

Rect RectTransform::screenRect(Vec2 screenSize) const {
    Placement p = placement(screenSize);
    Vec2 a = p.origin + p.scale * p.local.min;
    Vec2 b = p.origin + p.scale * p.local.max();
    // a negative scale mirrors the rectangle; it still covers the same pixels
    Vec2 low = glm::min(a, b);
    return Rect{low, glm::max(a, b) - low};
}

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

} // namespace engine
