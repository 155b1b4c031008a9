#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

// Pops an object up from its rest scale, fills a bar image, waits and shrinks it back, once or
// over and over, each time its own object is switched on. With `isGetFromEnvirnment` the object is
// the environment's fuel bar.
class ScalingObjectFromEnvirnment : public engine::Component {
public:
    bool isGetFromEnvirnment = false;
    engine::Ref<engine::GameObject> scalingObject;
    float startWaitTime = 0.2f;
    float endWaitTime = 3;
    engine::Vec3 startScale{0, 0, 0};
    engine::Vec3 endScale{0, 0, 0};
    float scalingSpeed = 2;
    bool isLoop = false;
    bool isFillbar = false;
    engine::Ref<engine::Image> firbarimage;
    float fillbarSpeed = 2;
    bool Directfillwithwaitofend = false;

    void onEnable() override;
    void onDisable() override;

    void startToEndScale();
    void backtoEndScale();

    static void reflect(engine::Reflector<ScalingObjectFromEnvirnment>& r);

private:
    engine::Routine grow();
    engine::Routine shrink();
    engine::Routine directFill();
    void fill();
};

} // namespace game
