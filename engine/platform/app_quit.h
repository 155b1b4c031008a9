#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

// Lets a button end the app (a menu's "leave the game?" answer).
class AppQuit : public Component {
public:
    void Quit();

    static void reflect(Reflector<AppQuit>& r);
};

} // namespace engine
