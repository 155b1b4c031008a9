/*
 * Reacts to staying in a gate's trigger, with a latch that is set before the door handler is
 * looked up and is not cleared here.
 */
#include "game/world/Gateopen.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/world/doorHandler.h"

namespace game {

void Gateopen::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag("gate") || enterGate) return;
    enterGate = true;
    if (auto* gate = other.gameObject().getComponent<doorHandler>()) gate->OpenGate();
}

void Gateopen::reflect(engine::Reflector<Gateopen>& r) { r.field("enterGate", &Gateopen::enterGate); }

} // namespace game
