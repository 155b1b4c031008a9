// Scene files as a broken editor, a bad merge or a hostile mod could leave them, read the way
// --check-scenes reads them, with every component type of the game registered. The sanitizers
// are the judge: no crash, overflow, leak or undefined behaviour on any input.
#include <cstdint>
#include <string_view>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/scene_io/check_scenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Console::setEcho(false);
    coachline::registerAllComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::checkSceneText(COACHLINE_SOURCE_DIR "/assets", "scenes/fuzz.json", text);
    return 0;
}
