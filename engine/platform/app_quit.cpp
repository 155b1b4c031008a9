/*
 * Logs the request, then asks the runtime that holds this component's game object to quit.
 */
#include "engine/platform/app_quit.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

void AppQuit::Quit() {
    Console::log("Quit");
    gameObject().runtime().quit();
}

void AppQuit::reflect(Reflector<AppQuit>& r) { r.method("Quit", &AppQuit::Quit); }

} // namespace engine
