/*
 * A door fires one animator trigger when enabled; a gate skips that and rotates its own transform
 * by tween, at once to open and after a wait to close.
 */
#include "game/world/doorHandler.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"

namespace game {

void doorHandler::onEnable() {
    if (isGate || !dooranimator) return;
    // With both flags set, opening wins; with neither, no trigger fires.
    if (isOpenDoor) dooranimator->setTrigger("open");
    else if (isCloseDoor) dooranimator->setTrigger("close");
}

void doorHandler::OpenGate() { engine::tweens().rotateLocal(transform(), openGateValue, GateSpeed); }

// Returns at once: the wait runs inside the routine, and each call starts its own.
void doorHandler::CloseGate() { startRoutine(closeLater()); }

engine::Routine doorHandler::closeLater() {
    // Never cancelled by a new opening: a vehicle back inside within 3 s still sees it shut.
    co_await engine::waitReal(3);
    // Angle and speed are read after the wait, so changes made during it count.
    engine::tweens().rotateLocal(transform(), closeGateValue, GateSpeed);
}

void doorHandler::reflect(engine::Reflector<doorHandler>& r) {
    r.field("dooranimator", &doorHandler::dooranimator)
        .field("isOpenDoor", &doorHandler::isOpenDoor)
        .field("isCloseDoor", &doorHandler::isCloseDoor)
        .field("isGate", &doorHandler::isGate)
        .field("GateSpeed", &doorHandler::GateSpeed)
        .field("openGateValue", &doorHandler::openGateValue)
        .field("closeGateValue", &doorHandler::closeGateValue)
        .method("OpenGate", &doorHandler::OpenGate)
        .method("CloseGate", &doorHandler::CloseGate);
}

} // namespace game
