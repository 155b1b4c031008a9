/*
 * Drives the camera through a loop of callbacks: runShot moves it, its completion starts
 * betweenShots, which places the camera for the next shot, and fadeIn then calls runShot again.
 * index_ is the shared position in the list, and enabling resets it to the first shot. The loop
 * continues only while the component is active and each shot has an end transform.
 */
#include "game/environment/CutsceneTweener.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "game/ui/TweenManager.h"

namespace game {

void CutsceneTweener::onEnable() {
    index_ = 0;
    jumpToStart();
    runShot();
}

void CutsceneTweener::jumpToStart() {
    // The index test also covers an empty list, where 0 >= 0 returns early.
    if (!cameraObject || index_ >= static_cast<int>(CameraTransform.size())) return;
    if (engine::Transform* from = CameraTransform[static_cast<size_t>(index_)].startingTransform.get())
        cameraObject->setPositionAndRotation(from->position(), from->rotation());
}

void CutsceneTweener::runShot() {
    if (!cameraObject || CameraTransform.empty()) return;
    const TransitionTween& shot = CameraTransform[static_cast<size_t>(index_)];
    engine::Transform* to = shot.endingTransform.get();
    // With no end transform no tween is created, so no completion follows and the tour stops at
    // this shot.
    if (!to) return;
    engine::Ref<CutsceneTweener> self(this);
    engine::TweenScheduler& tweens = engine::tweens();
    // Movement and rotation are joined and share one duration, so the completion runs once, after
    // both.
    tweens.sequence()
        .append(tweens.move(*cameraObject, to->position(), shot.tweenDuration))
        .join(tweens.rotate(*cameraObject, to->eulerAngles(), shot.tweenDuration))
        .onComplete([self] {
            // a tour switched off between shots ends here
            if (!self || !self->isActiveAndEnabled()) return;
            if (self->fader) self->fader->gameObject().setActive(true);
            self->startRoutine(self->betweenShots());
        });
}

engine::Routine CutsceneTweener::betweenShots() {
    // With three shots the index goes 0, 1, 2, 0. The division is by a nonzero size because
    // runShot returns early on an empty list.
    index_ = (index_ + 1) % static_cast<int>(CameraTransform.size());
    co_await engine::waitReal(1);
    jumpToStart();
    fadeIn();
}

void CutsceneTweener::fadeIn() {
    if (!fader) {
        runShot();
        return;
    }
    // Without a tween manager the fade gets a duration of zero; without a fader the next shot
    // starts with no fade at all.
    float duration = faderTweenManager ? faderTweenManager->duration : 0.0f;
    engine::Ref<CutsceneTweener> self(this);
    // The image has its own reference, so it is hidden after the fade even if the tour has been
    // switched off or is gone.
    engine::Ref<engine::Image> image(fader.get());
    engine::tweenAlpha(engine::tweens(), *fader, 0, duration).onComplete([self, image] {
        if (image) image->gameObject().setActive(false);
        if (self && self->isActiveAndEnabled()) self->runShot();
    });
}

void CutsceneTweener::reflect(engine::Reflector<CutsceneTweener>& r) {
    r.field("cameraObject", &CutsceneTweener::cameraObject)
        .field("CameraTransform", &CutsceneTweener::CameraTransform)
        .field("fader", &CutsceneTweener::fader)
        .field("faderTweenManager", &CutsceneTweener::faderTweenManager);
}

} // namespace game
