/*
 * Computes how many pixels one canvas unit covers, and registers each canvas with its runtime's
 * UiSystem on awake.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor(Vec2 screenSize) const {
    if (renderMode_ == RenderMode::WorldSpace) return 1;
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1;
    // Guards the divisions and logarithms below: a zero or negative size on either side gives
    // scale 1.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    // 1600x900 against 800x600 has ratios 2 and 1.5, so the scale is 1.5 and the canvas is about
    // 1067x600 units.
    if (scaleMode_ == ScaleMode::Expand)
        return std::min(screenSize.x / referenceResolution_.x, screenSize.y / referenceResolution_.y);
    // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for a 0.5 match.
    float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    // 1600x600 against 800x600 has logs 1 and 0: match 0 gives 2, match 1 gives 1, and 0.5 gives
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// The walk starts at the parent, so the canvas does not find itself.
bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() { UiSystem::of(gameObject().runtime()).addCanvas(*this); }

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("renderMode", &Canvas::renderMode_)
        .field("worldCamera", &Canvas::worldCamera_)
        .field("planeDistance", &Canvas::planeDistance_)
        .field("sortingOrder", &Canvas::sortingOrder_)
        .field("scaleMode", &Canvas::scaleMode_)
        .field("scaleFactor", &Canvas::scaleFactor_)
        .field("referenceResolution", &Canvas::referenceResolution_)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

} // namespace engine
