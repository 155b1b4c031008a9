/*
 * Loads the day and the night town prefab into separate runtimes and compares what their builders
 * made: stops, lamps, lights and colliders. Both towns stay alive until the end, so they can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/light.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_io/scene_files.h"
#include "game/town/TownBuilder.h"
#include "game/town/town_components.h"
#include "town_fixture.h"

namespace game::test {
namespace {

TEST(TownPrefab, DayAndNightPrefabsBuildOneTownThatDiffersOnlyInItsLights) {
    // The prefab files name their components, so the classes must be registered before anything is
    // instantiated.
    engine::registerGraphicsComponents();
    engine::registerPhysicsComponents();
    registerTownComponents();
    // Keeps the root together with the runtime its objects live in; the pointer is of use only as
    // long as that runtime exists.
    struct Built {
        engine::Runtime rt;
        engine::GameObject* root = nullptr;
    };
    Built day, night;
    for (auto [b, file] : {std::pair{&day, "prefabs/town.json"}, std::pair{&night, "prefabs/town_night.json"}}) {
        b->rt.createScene("environment");
        auto& files = engine::SceneFiles::install(b->rt, COACHLINE_SOURCE_DIR "/assets");
        b->root = files.instantiatePrefab(file);
        ASSERT_TRUE(b->root) << file;
    }
    auto* dayTown = day.root->getComponent<TownBuilder>();
    auto* nightTown = night.root->getComponent<TownBuilder>();
    ASSERT_TRUE(dayTown && nightTown);
    EXPECT_FALSE(dayTown->night);
    EXPECT_TRUE(nightTown->night);
    EXPECT_EQ(dayTown->stops().size(), 6u);
    // Lamps are counted in both towns, but the day town has no light components, while the night
    // town has as many as it has lamps.
    EXPECT_EQ(dayTown->lampCount(), nightTown->lampCount());
    EXPECT_TRUE(day.root->getComponentsInChildren<engine::Light>(true).empty());
    EXPECT_EQ(static_cast<int>(night.root->getComponentsInChildren<engine::Light>(true).size()), nightTown->lampCount());
    // The depot starts the bus near the origin, in the middle block.
    EXPECT_LT(glm::length(dayTown->depot().start), 20.0f);
    // Same roads, same buildings: only lamps, windows and signs differ.
    EXPECT_EQ(fingerprint(*day.root).colliders, fingerprint(*night.root).colliders);
}

} // namespace
} // namespace game::test
