#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

// A loading screen: shown, it loads scene `SceneIndex` in single mode, either after a plain wait
// (splash mode) or when its self-advancing bar passes 90 % (bar mode).
class Loading : public engine::Component {
public:
    int SceneIndex = 0;
    engine::Ref<engine::Image> fillbar;
    float speed = 2;
    engine::Ref<engine::Text> percantagetxt;
    bool isSplash = false;

    void awake() override;
    void onEnable() override;
    void update() override;

    static void reflect(engine::Reflector<Loading>& r);

private:
    engine::Routine splash();
    void setLabel(const std::string& text);

    bool is_fill = true;
};

} // namespace game
