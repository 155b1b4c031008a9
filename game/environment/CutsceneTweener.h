#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "game/ui/TransitionTween.h"

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace game {

class TweenManager;

// An endless camera tour: the camera glides through each shot from its start to its end, the
// screen fades in from black at the next shot's start, and after the last shot the first comes
// again, for as long as the component stays on.
class CutsceneTweener : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraObject;
    std::vector<TransitionTween> CameraTransform;
    engine::Ref<engine::Image> fader;
    engine::Ref<TweenManager> faderTweenManager;

    void onEnable() override;

    static void reflect(engine::Reflector<CutsceneTweener>& r);

private:
    void jumpToStart();
    void runShot();
    engine::Routine betweenShots();
    void fadeIn();

    int index_ = 0;
};

} // namespace game
