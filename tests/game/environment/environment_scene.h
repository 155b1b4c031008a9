#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/material.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/scene_files.h"
#include "game/state/constant.h"
#include "tests/game/register_everything.h"

namespace game::testing {

// The fixture environment scene on a fresh headless runtime (with its own fresh shared materials).
// `playState` sets the play state the scene reads, after the runtime has started it afresh.
class EnvironmentScene {
public:
    static constexpr int kBuildIndex = 30;

    explicit EnvironmentScene(const std::function<void()>& playState = {}) {
        registerEverything();
        engine::Console::setEcho(false);
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/tests/game/environment/assets");
        rt.registerScene(kBuildIndex, "environment", "scenes/environment.json");
        if (playState) playState();
        loaded = rt.loadSceneNow(kBuildIndex);
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = rt.findObject(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::shared_ptr<engine::Material> material(const std::string& file) {
        std::string error;
        auto a = rt.service<engine::AssetLibrary>().load("material", COACHLINE_SOURCE_DIR "/tests/game/environment/assets", file, error);
        return std::dynamic_pointer_cast<engine::Material>(a);
    }

    engine::ConsoleCapture console;
    engine::Runtime rt;
    bool loaded = false;
};

} // namespace game::testing
