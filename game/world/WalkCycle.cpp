#include "game/world/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace game {
namespace {

// Seconds to fall into a stride or back to standing: quick enough to read, slow enough not to snap.
constexpr float kBlendSeconds = 0.25f;

void turn(engine::Transform* limb, float degrees) {
    if (limb) limb->setLocalEulerAngles({degrees, 0, 0});
}

} // namespace

void WalkCycle::lateUpdate() {
    double dt = gameObject().runtime().time().deltaTime();
    const std::string& state = animator ? animator->currentState() : std::string();
    bool walking = state == "walking";
    bool climbing = state == "climbUp" || state == "climbDown";
    float target = walking || climbing ? 1.0f : 0.0f;
    float blend = static_cast<float>(dt) / kBlendSeconds;
    amount_ = target > amount_ ? std::min(target, amount_ + blend) : std::max(target, amount_ - blend);
    // climbing steps are shorter and quicker than walking ones
    phase_ += dt * stridesPerSecond * (climbing ? 1.5 : 1.0) * 2.0 * M_PI;
    phase_ = std::fmod(phase_, 2.0 * M_PI);
    float swing = static_cast<float>(std::sin(phase_)) * swingDegrees * amount_;
    // arms swing against the legs; on the steps both reach forward for the handrail
    float reach = climbing ? -35 * amount_ : 0.0f;
    float arm = climbing ? swing * 0.3f : swing;
    float leg = climbing ? swing * 1.3f : swing;
    turn(leftArm.get(), reach - arm);
    turn(rightArm.get(), reach + arm);
    turn(leftLeg.get(), leg);
    turn(rightLeg.get(), -leg);
}

void WalkCycle::reflect(engine::Reflector<WalkCycle>& r) {
    r.field("animator", &WalkCycle::animator)
        .field("leftArm", &WalkCycle::leftArm)
        .field("rightArm", &WalkCycle::rightArm)
        .field("leftLeg", &WalkCycle::leftLeg)
        .field("rightLeg", &WalkCycle::rightLeg)
        .field("swingDegrees", &WalkCycle::swingDegrees)
        .field("stridesPerSecond", &WalkCycle::stridesPerSecond);
}

} // namespace game
