/*
 * Pulses an object between two scales and can fill a bar along the way. grow waits and scales up,
 * its completion calls backtoEndScale, which starts the fill and the shrink routine, and with
 * isLoop set the end of shrinking starts grow again. scalingObject is shared by all these steps
 * and may be replaced by the environment's fuel bar on enabling. The waits around scaling use real
 * time, while the direct fill waits in scaled time.
 */
#include "game/environment/ScalingObjectFromEnvirnment.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "game/environment/EnvirnmentController.h"
#include "game/state/GameManager.h"

namespace game {

void ScalingObjectFromEnvirnment::onEnable() {
    // The configured object is replaced only if the registry, its environment and that
    // environment's FuelBar all exist. EnvirnmentController registers 0.2 seconds after it is
    // enabled, so an earlier lookup does not find it and the configured object stays.
    if (isGetFromEnvirnment && GameManager::instance)
        if (EnvirnmentController* environment = GameManager::instance->envirnmentconroller.get(); environment && environment->FuelBar)
            scalingObject = environment->FuelBar;
    if (isFillbar && firbarimage) firbarimage->setFillAmount(0);
    startRoutine(grow());
    if (Directfillwithwaitofend) startRoutine(directFill());
}

void ScalingObjectFromEnvirnment::onDisable() {
    // Puts the object back at its starting scale, so a pulse cut short does not leave it enlarged.
    if (scalingObject) scalingObject->transform().setLocalScale(startScale);
}

void ScalingObjectFromEnvirnment::startToEndScale() { startRoutine(grow()); }

engine::Routine ScalingObjectFromEnvirnment::grow() {
    co_await engine::waitReal(startWaitTime);
    // Tested after the wait, because the object may have gone in the meantime. Ending here also
    // ends the cycle, as no completion will call the next step.
    if (!scalingObject) co_return;
    engine::Ref<ScalingObjectFromEnvirnment> self(this);
    engine::tweens().scale(scalingObject->transform(), endScale, scalingSpeed).onComplete([self] {
        if (self) self->backtoEndScale();
    });
}

// Each call restarts the bar from empty, so a looping pulse refills it on every round.
void ScalingObjectFromEnvirnment::fill() {
    if (!isFillbar || !firbarimage) return;
    firbarimage->setFillAmount(0);
    engine::tweenFillAmount(engine::tweens(), *firbarimage, 1, fillbarSpeed);
}

void ScalingObjectFromEnvirnment::backtoEndScale() {
    // The fill starts at once and runs alongside the endWaitTime pause and the shrinking; neither
    // waits for it to finish.
    fill();
    startRoutine(shrink());
}

engine::Routine ScalingObjectFromEnvirnment::shrink() {
    co_await engine::waitReal(endWaitTime);
    if (!scalingObject) co_return;
    engine::TweenHandle tween = engine::tweens().scale(scalingObject->transform(), startScale, scalingSpeed);
    // Without isLoop nothing follows the shrink tween, so the object rests at startScale after one
    // pulse.
    if (isLoop) {
        engine::Ref<ScalingObjectFromEnvirnment> self(this);
        tween.onComplete([self] {
            if (self) self->startToEndScale();
        });
    }
}

engine::Routine ScalingObjectFromEnvirnment::directFill() {
    // This wait follows the game's time scale, so slowing the game delays this fill but not the
    // scaling waits. It comes in addition to the fill started when growing ends.
    co_await engine::waitScaled(endWaitTime);
    fill();
}

void ScalingObjectFromEnvirnment::reflect(engine::Reflector<ScalingObjectFromEnvirnment>& r) {
    r.field("isGetFromEnvirnment", &ScalingObjectFromEnvirnment::isGetFromEnvirnment)
        .field("scalingObject", &ScalingObjectFromEnvirnment::scalingObject)
        .field("startWaitTime", &ScalingObjectFromEnvirnment::startWaitTime)
        .field("endWaitTime", &ScalingObjectFromEnvirnment::endWaitTime)
        .field("startScale", &ScalingObjectFromEnvirnment::startScale)
        .field("endScale", &ScalingObjectFromEnvirnment::endScale)
        .field("scalingSpeed", &ScalingObjectFromEnvirnment::scalingSpeed)
        .field("isLoop", &ScalingObjectFromEnvirnment::isLoop)
        .field("isFillbar", &ScalingObjectFromEnvirnment::isFillbar)
        .field("firbarimage", &ScalingObjectFromEnvirnment::firbarimage)
        .field("fillbarSpeed", &ScalingObjectFromEnvirnment::fillbarSpeed)
        .field("Directfillwithwaitofend", &ScalingObjectFromEnvirnment::Directfillwithwaitofend)
        .method("startToEndScale", &ScalingObjectFromEnvirnment::startToEndScale)
        .method("backtoEndScale", &ScalingObjectFromEnvirnment::backtoEndScale);
}

} // namespace game
