#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_io/scene_files.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/world/PlayerController.h"
#include "tests/game/register_everything.h"

namespace game::testing {
namespace {

using engine::Vec3;

// The levels start, respawn and park every bus with its origin this far above the road
// (tools/make_levels.py, tools/make_cutscenes.py, the checkpoint and parking prefabs).
constexpr float kRideHeight = 0.25f;
// Drawn tyres meet the road, and the body stands at its height, within a couple of centimetres.
constexpr float kOnTheRoad = 0.03f;
// The bus stands level: a tilt of this many degrees lifts one end of a 12 m bus by 2 cm.
constexpr float kLevelDegrees = 0.1f;

// The lowest point of a drawn wheel: its tyre is a cylinder (1 wide and 2 tall before scaling).
float lowestPoint(const engine::GameObject& wheel) {
    for (const engine::Transform* part : wheel.transform().children()) {
        if (part->gameObject().name() != "Tyre") continue;
        const Vec3 axis = part->up();
        const Vec3 scale = part->localScale();
        const float across = std::sqrt(std::max(0.0f, 1 - axis.y * axis.y));
        return part->position().y - scale.x * 0.5f * across - scale.y * std::abs(axis.y);
    }
    ADD_FAILURE() << wheel.name() << " has no tyre";
    return 0;
}

float degreesAboveLevel(const Vec3& direction) { return glm::degrees(std::asin(std::abs(direction.y))); }

// How high a passenger climbs from the road beside the door onto the floor as it boards.
float boardingClimb() {
    std::string error;
    auto controller = engine::loadAnimatorController(COACHLINE_SOURCE_DIR "/assets/anim/passenger.json", error);
    EXPECT_TRUE(controller) << error;
    const auto* climb = controller ? controller->state("climbUp") : nullptr;
    EXPECT_TRUE(climb && climb->duration) << "passengers climb in";
    return climb && climb->duration ? float(climb->rootVelocity.y * *climb->duration) : 0;
}

// One of the game's six drivable buses on a wide flat road whose top is at y = 0.
struct RoadWorld {
    engine::ConsoleCapture console;
    engine::Runtime rt;
    engine::SceneFiles& files = engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
    engine::GameObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    PlayerController* player = nullptr;

    explicit RoadWorld(int number) {
        registerEverything();
        rt.createScene("road");
        engine::GameObject& road = rt.activeScene().createObject("Road");
        road.transform().setPosition({0, -0.5f, 0});
        road.addComponent<engine::BoxCollider>().setSize({200, 1, 200});
        bus = files.instantiatePrefab("prefabs/buses/bus_" + std::to_string(number) + ".json");
        if (!bus) return;
        vehicle = bus->getComponent<engine::VehicleController>();
        player = bus->getComponent<PlayerController>();
    }

    // A part of the body: the parts are the bus's own children.
    engine::GameObject* part(const std::string& name) const {
        for (engine::Transform* child : bus->transform().children())
            if (child->gameObject().name() == name) return &child->gameObject();
        return nullptr;
    }
};

struct BusCase {
    int number;
    const char* name;
};

const BusCase kBuses[] = {{1, "city bus"}, {2, "minibus"}, {3, "school bus"}, {4, "coach"}, {5, "double-decker"}, {6, "electric bus"}};

// Dropped onto the road, each bus settles on its wheels as it was drawn: the tyres touch the
// road, the body stands at the height the levels park it at, level, and the door's points are
// where a passenger steps up from the road and where that step lands on the floor. Frozen and
// moved elsewhere, as a stop parks it, it takes its wheels along.
TEST(BusRest, EveryBusSettlesOnItsDrawnWheelsLevelWithItsDoorAtTheStep) {
    const float climb = boardingClimb();
    for (const BusCase& c : kBuses) {
        SCOPED_TRACE(c.name);
        RoadWorld w(c.number);
        ASSERT_TRUE(w.bus && w.vehicle && w.player) << "bus " << c.number;
        ASSERT_EQ(w.vehicle->wheels.size(), 4u);
        ASSERT_TRUE(w.player->enterPosition && w.player->exitPosition);
        // as drawn, before anything moved: how far the origin stands above the tyres' bottom
        for (auto& wheel : w.vehicle->wheels)
            EXPECT_NEAR(w.bus->transform().position().y - lowestPoint(*wheel), kRideHeight, 0.001) << wheel->name();

        w.bus->transform().setPosition({0, 1.0f, 0});
        w.rt.runFor(3);
        ASSERT_EQ(w.vehicle->wheelsOnGround(), 4);
        for (auto& wheel : w.vehicle->wheels) EXPECT_NEAR(lowestPoint(*wheel), 0, kOnTheRoad) << wheel->name();
        const engine::Transform& body = w.bus->transform();
        EXPECT_NEAR(body.position().y, kRideHeight, kOnTheRoad);
        EXPECT_LT(degreesAboveLevel(body.forward()), kLevelDegrees) << "pitch";
        EXPECT_LT(degreesAboveLevel(body.right()), kLevelDegrees) << "roll";

        const float enter = w.player->enterPosition->position().y;
        const float floor = w.player->exitPosition->position().y;
        EXPECT_NEAR(enter, 0, kOnTheRoad) << "passengers board from the road";
        EXPECT_NEAR(floor - enter, climb, kOnTheRoad) << "their climb ends on the floor, where passengers step down from";
        engine::GameObject* doorway = w.part("Doorway");
        ASSERT_NE(doorway, nullptr);
        const float sill = doorway->transform().position().y - doorway->transform().localScale().y * 0.5f;
        EXPECT_GT(sill, enter) << "the doorway starts above the road";
        EXPECT_LE(sill, floor + 0.001f) << "and no higher than the floor";

        // a stop freezes the bus and puts it on its pose, a little way back along the road
        std::vector<Vec3> onBus;
        for (auto& wheel : w.vehicle->wheels) onBus.push_back(body.inverseTransformPoint(wheel->transform().position()));
        w.bus->transform().setPosition({0, kRideHeight, -8});
        w.bus->getComponent<engine::Rigidbody>()->setKinematic(true);
        w.rt.runFor(1);
        for (size_t i = 0; i < onBus.size(); ++i) {
            Vec3 now = body.inverseTransformPoint(w.vehicle->wheels[i]->transform().position());
            EXPECT_LT(glm::distance(now, onBus[i]), 0.01f) << w.vehicle->wheels[i]->name() << " stays under the parked bus";
            EXPECT_NEAR(lowestPoint(*w.vehicle->wheels[i]), 0, kOnTheRoad) << w.vehicle->wheels[i]->name();
        }
    }
}

// The racing opponent is carried along a path on the road. Its tyres touch the road, and its
// origin stands as high as a resting bus's, so the race's runner-up pose, where either the
// opponent or the player's frozen bus is put, stands each on the road.
TEST(BusRest, TheRacingOpponentRidesOnTheRoadAtABussHeight) {
    RoadWorld w(1);
    engine::GameObject* carrier = w.files.instantiatePrefab("prefabs/world/opponent_bus.json");
    ASSERT_NE(carrier, nullptr);
    engine::GameObject* bus = nullptr;
    for (engine::Transform* child : carrier->transform().children())
        if (child->gameObject().getComponent<PlayerController>()) bus = &child->gameObject();
    ASSERT_NE(bus, nullptr);
    EXPECT_NEAR(bus->transform().position().y - carrier->transform().position().y, kRideHeight, 0.001);
    int wheels = 0;
    for (engine::Transform* child : bus->transform().children()) {
        if (child->gameObject().name().rfind("Wheel", 0) != 0) continue;
        ++wheels;
        EXPECT_NEAR(lowestPoint(child->gameObject()), carrier->transform().position().y, 0.001) << child->gameObject().name();
    }
    EXPECT_EQ(wheels, 4);
}

} // namespace
} // namespace game::testing
