#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class Image;
class Sprite;
} // namespace engine

namespace game {

// The racing 3-2-1-go countdown, run in real time whenever its panel is shown.
class CounterthreeTwoOne : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> iconstrat;
    std::shared_ptr<engine::Sprite> three;
    std::shared_ptr<engine::Sprite> two;
    std::shared_ptr<engine::Sprite> one;
    std::shared_ptr<engine::Sprite> go;
    engine::Ref<engine::Animator> iconanimator;

    void onEnable() override;

    static void reflect(engine::Reflector<CounterthreeTwoOne>& r);

private:
    engine::Routine countdown();
    void showNumber(const std::shared_ptr<engine::Sprite>& sprite);
};

} // namespace game
