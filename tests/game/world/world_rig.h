#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"

namespace game::testing {

// A headless world with a scene registry, a fresh store and helpers to build volumes and movers.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Console::setEcho(false);
        engine::Random::seed(7);
        registry = &scene.createObject("Registry").addComponent<GameManager>();
    }

    // A still trigger volume with a tag.
    engine::GameObject& volume(const std::string& name, const std::string& tag, engine::Vec3 at, engine::Vec3 size = {4, 4, 4}) {
        auto& o = scene.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        return o;
    }
    // A solid box moved by its transform (kinematic), the way a path carries a vehicle.
    engine::GameObject& mover(const std::string& name, const std::string& tag, engine::Vec3 at, engine::Vec3 size = {2, 2, 4}) {
        auto& o = scene.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.setKinematic(true);
        rb.setUseGravity(false);
        o.addComponent<engine::BoxCollider>().setSize(size);
        return o;
    }

    engine::ConsoleCapture console;
    engine::Runtime rt;
    engine::Scene& scene = rt.createScene("world");
    GameManager* registry = nullptr;
};

} // namespace game::testing
