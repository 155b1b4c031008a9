#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

// Opens the first gate its vehicle stays in, once in its lifetime, and never closes it.
class Gateopen : public engine::Component {
public:
    bool enterGate = false;

    void onTriggerStay(engine::Collider& other) override;

    static void reflect(engine::Reflector<Gateopen>& r);
};

} // namespace game
