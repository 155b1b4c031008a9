#pragma once

namespace engine {

// Ease curves in the conventional order; scene files store them as these integers, so never
// reorder. Unset reads as the scheduler's default (OutQuad).
enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for progress `t` in [0, 1] (clamped): 0 at the start and 1 at the end for
// every curve; Back and Elastic overshoot in between. An unknown value behaves as the default.
float evaluateEase(Ease ease, float t);

} // namespace engine
