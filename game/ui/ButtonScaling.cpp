/*
 * Builds a button's tweens anew each time it is enabled and kills them when it is disabled.
 * onEnable first puts the button at the start of its slide, then adds scale, rotation and slide
 * tweens as the flags ask, so several can run together. The one-shot tweens report to
 * ObjectEnabler when they finish; the looping ones have no such callback.
 */
#include "game/ui/ButtonScaling.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"

namespace game {

void ButtonScaling::onEnable() {
    engine::TweenScheduler& tweens = engine::installTweens(gameObject().runtime());
    engine::Transform& t = transform();
    // Null for a transform that is not a RectTransform; the x and y slides are then skipped, while
    // scale, rotation and z still work.
    auto* rect = dynamic_cast<engine::RectTransform*>(&t);
    // The callback runs long after onEnable returns, so it holds a Ref and tests it before use.
    engine::Ref<ButtonScaling> self(this);
    auto enabler = [self] {
        if (self) self->ObjectEnabler();
    };

    // The start of the slide is taken even when the slide itself is off.
    if (rect) {
        const engine::Vec2 now = rect->anchoredPosition();
        // An axis whose flag is off keeps its current coordinate.
        rect->setAnchoredPosition({Is_x ? Start_X : now.x, Is_y ? Start_Y : now.y});
    }
    if (Is_z) t.setLocalPosition({t.localPosition().x, t.localPosition().y, Start_Z});

    // The loop starts from the current scale and heads for EndingValue first; StaringValue is
    // reached only in the second half.
    if (Is_Scale && Is_Loop) {
        tweens.sequence()
            .append(tweens.scale(t, EndingValue, Duration).setEase(engine::Ease::Linear))
            .append(tweens.scale(t, StaringValue, Duration).setEase(engine::Ease::Linear))
            .setLoops(-1, Select_Loop)
            .setDelay(delay);
    } else if (Is_Scale) {
        // The zero-length step sets the starting scale, so each showing grows from StaringValue
        // whatever scale the last one left.
        tweens.sequence()
            .append(tweens.scale(t, StaringValue, 0))
            .append(tweens.scale(t, EndingValue, Duration))
            .onComplete(enabler);
    }
    if (Is_Rotate) {
        tweens.sequence()
            .append(tweens.rotateLocal(t, End_Rotation, duration).setEase(engine::Ease::Linear))
            .append(tweens.rotateLocal(t, Start_Rotation, duration).setEase(engine::Ease::Linear))
            .setLoops(-1, Select_Loop_Type)
            .setDelay(Delay);
    }
    if (!Is_move) return;
    if (rect && Is_x) {
        // The tween drives both coordinates, so its target needs a y as well: End_Y if that axis
        // slides too, otherwise the present y.
        const engine::Vec2 end{End_X, Is_y ? End_Y : rect->anchoredPosition().y};
        engine::tweenAnchoredPosition(tweens, *rect, end, X_Duration)
            .setEase(engine::Ease::Linear)
            .setUpdate(true)
            .setDelay(X_Delay)
            .onComplete(enabler);
    }
    if (rect && Is_y) {
        const engine::Vec2 end{Is_x ? End_X : rect->anchoredPosition().x, End_Y};
        // With both axes on, each slide has its own completion, so the enabler can run twice; the
        // second call just activates the same object again.
        engine::tweenAnchoredPosition(tweens, *rect, end, Y_Duration)
            .setEase(engine::Ease::Linear)
            .setUpdate(true)
            .setDelay(Y_Delay)
            .onComplete(enabler);
    }
    if (Is_z) {
        engine::Transform* p = &t;
        // x and y are read afresh at every step, so changing z does not undo a slide running on
        // the other axes.
        tweens.to(t, [p] { return p->localPosition().z; },
                  [p](float z) { p->setLocalPosition({p->localPosition().x, p->localPosition().y, z}); }, End_Z,
                  Z_Duration)
            .setEase(engine::Ease::Linear)
            .setUpdate(true)
            .setDelay(Z_Delay)
            .onComplete(enabler);
    }
}

// Without this the endless loops would outlive the showing, and the next onEnable would add a
// second set beside them. The kill covers the whole game object, not only tweens started here.
void ButtonScaling::onDisable() { engine::installTweens(gameObject().runtime()).kill(gameObject()); }

void ButtonScaling::ObjectEnabler() {
    // With no object assigned, finishing does nothing.
    if (OnComplete_ObjectEnble) OnComplete_ObjectEnble->setActive(true);
}

void ButtonScaling::reflect(engine::Reflector<ButtonScaling>& r) {
    // Some names differ only in case: Duration and delay time the scale, duration and Delay the
    // rotation. Merging or recasing them would mix up the two settings.
    r.field("Is_Scale", &ButtonScaling::Is_Scale)
        .field("Is_Loop", &ButtonScaling::Is_Loop)
        .field("StaringValue", &ButtonScaling::StaringValue)
        .field("EndingValue", &ButtonScaling::EndingValue)
        .field("Duration", &ButtonScaling::Duration)
        .field("delay", &ButtonScaling::delay)
        .field("Select_Loop", &ButtonScaling::Select_Loop)
        .field("Is_Rotate", &ButtonScaling::Is_Rotate)
        .field("Start_Rotation", &ButtonScaling::Start_Rotation)
        .field("End_Rotation", &ButtonScaling::End_Rotation)
        .field("duration", &ButtonScaling::duration)
        .field("Delay", &ButtonScaling::Delay)
        .field("Select_Loop_Type", &ButtonScaling::Select_Loop_Type)
        .field("Is_move", &ButtonScaling::Is_move)
        .field("Is_x", &ButtonScaling::Is_x)
        .field("Start_X", &ButtonScaling::Start_X)
        .field("End_X", &ButtonScaling::End_X)
        .field("X_Delay", &ButtonScaling::X_Delay)
        .field("X_Duration", &ButtonScaling::X_Duration)
        .field("Is_y", &ButtonScaling::Is_y)
        .field("Start_Y", &ButtonScaling::Start_Y)
        .field("End_Y", &ButtonScaling::End_Y)
        .field("Y_Delay", &ButtonScaling::Y_Delay)
        .field("Y_Duration", &ButtonScaling::Y_Duration)
        .field("Is_z", &ButtonScaling::Is_z)
        .field("Start_Z", &ButtonScaling::Start_Z)
        .field("End_Z", &ButtonScaling::End_Z)
        .field("Z_Delay", &ButtonScaling::Z_Delay)
        .field("Z_Duration", &ButtonScaling::Z_Duration)
        .field("OnComplete_ObjectEnble", &ButtonScaling::OnComplete_ObjectEnble)
        .method("ObjectEnabler", &ButtonScaling::ObjectEnabler);
}

} // namespace game
