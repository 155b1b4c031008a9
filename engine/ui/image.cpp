/*
 * Keeps the fill amount within 0 to 1 and exposes the image's fields and two setters by name.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// NaN needs its own test, as std::clamp would hand it back unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
} // namespace

// Clamps again on reading because reflection binds fillAmount_ directly, bypassing setFillAmount.
float Image::fillAmount() const { return clamp01(fillAmount_); }

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

void Image::reflect(Reflector<Image>& r) {
    r.field("sprite", &Image::sprite_)
        .field("color", &Image::color_)
        .field("type", &Image::type_)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod_)
        .field("fillOrigin", &Image::fillOrigin_)
        .field("fillClockwise", &Image::fillClockwise_)
        .field("preserveAspect", &Image::preserveAspect_)
        .field("raycastTarget", &Image::raycastTarget_)
        .method("SetFillAmount", &Image::setFillAmount)
        .method("SetAlpha", &Image::setAlpha);
}

} // namespace engine
