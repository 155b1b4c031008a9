#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class GameObject;
}

namespace game {

// A button's own motion each time it is shown: a looping pulse (scale) and sway (rotation) in game
// time, or a one-shot pop-in, and slides in along x, y or z in real time; what the one-shot parts
// finish with can switch another object on.
class ButtonScaling : public engine::Component {
public:
    bool Is_Scale = false;
    bool Is_Loop = false;
    engine::Vec3 StaringValue{0};
    engine::Vec3 EndingValue{0};
    float Duration = 0;
    float delay = 0;
    engine::LoopType Select_Loop = engine::LoopType::Restart;

    bool Is_Rotate = false;
    engine::Vec3 Start_Rotation{0};
    engine::Vec3 End_Rotation{0};
    float duration = 0;
    float Delay = 0;
    engine::LoopType Select_Loop_Type = engine::LoopType::Restart;

    bool Is_move = false;
    bool Is_x = false;
    float Start_X = 0;
    float End_X = 0;
    float X_Delay = 0;
    float X_Duration = 0;
    bool Is_y = false;
    float Start_Y = 0;
    float End_Y = 0;
    float Y_Delay = 0;
    float Y_Duration = 0;
    // Depth, for an element of a world-space canvas: its local z.
    bool Is_z = false;
    float Start_Z = 0;
    float End_Z = 0;
    float Z_Delay = 0;
    float Z_Duration = 0;

    engine::Ref<engine::GameObject> OnComplete_ObjectEnble;

    void onEnable() override;
    void onDisable() override;

    void ObjectEnabler();

    static void reflect(engine::Reflector<ButtonScaling>& r);
};

} // namespace game
