#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_io/scene_files.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/town/TownBuilder.h"
#include "tests/game/register_everything.h"

namespace game::testing {
namespace {

using engine::Vec3;

// A town of two blocks: the depot in the eastern one (a low wall round its yard, the gate in the
// south side) and, west of it, a block whose pavement runs from x = -74 to -6 and z = -34 to 34
// (the builder's default sizes), with the ring road and open grass round it. The block is a park
// (nothing solid on it) or lots of buildings set back from the kerb by the pavement's width. The
// bus is one of the game's six drivable buses.
struct KerbWorld {
    engine::ConsoleCapture console;
    engine::Runtime rt;
    engine::GameObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    float roadHeight = 0; // the bus's height standing on the open grass
    float halfLength = 0; // of the bus's body

    static constexpr float kNorthKerb = 34;
    static constexpr float kSouthKerb = -34;
    static constexpr float kWestKerb = -74;
    static constexpr float kBuildingFront = 30; // the north faces of the northern row of buildings
    static constexpr float kBlockX = -40;       // the block's middle
    static constexpr float kDepotBackWall = 33.15f; // the north face of the depot yard's wall

    explicit KerbWorld(bool buildings, int busNumber = 1) {
        registerEverything();
        auto& files = engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        rt.createScene("kerbs");
        engine::GameObject& town = rt.activeScene().createObject("Town");
        town.setActive(false);
        auto& builder = town.addComponent<TownBuilder>();
        builder.blocksX = 2;
        builder.blocksZ = 1;
        builder.depotPosition = {40, 0, 0};
        builder.parkShare = buildings ? 0.0f : 1.0f;
        town.setActive(true);
        const TownLayout layout = builder.layout();
        const Vec3 block = builder.network().blockCentre(0, 0);
        EXPECT_EQ(block, Vec3(kBlockX, 0, 0));
        EXPECT_EQ(layout.blockSize * 0.5f, kNorthKerb);
        EXPECT_EQ(kNorthKerb - layout.pavementWidth, kBuildingFront);
        EXPECT_EQ(builder.depot().outward, Vec3(0, 0, -1)) << "the depot's gate faces south, its back wall north";
        bus = files.instantiatePrefab("prefabs/buses/bus_" + std::to_string(busNumber) + ".json");
        if (!bus) return;
        vehicle = bus->getComponent<engine::VehicleController>();
        halfLength = bus->getComponent<engine::BoxCollider>()->size().z * 0.5f;
        place({-12, 0, -150}, {0, 0, 1});
        roadHeight = at().y;
    }

    // Puts the bus on the road at `at` facing `heading` and lets it settle on its wheels.
    void place(Vec3 at, Vec3 heading) {
        vehicle->setInputs(0, 0, 0);
        bus->transform().setPosition({at.x, 0.8f, at.z});
        bus->transform().setEulerAngles({0, RoadNetwork::headingOf(glm::normalize(heading)), 0});
        bus->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
        rt.runFor(1.5);
    }

    Vec3 at() const { return bus->transform().position(); }
    float speed() const { return vehicle->speedKmh(); }
    float upright() const { return bus->transform().up().y; }
    // Height of the bus above where it stands on level ground.
    float raised() const { return at().y - roadHeight; }
    // How far north of the north kerb's face the wheels are: the nearest and the farthest.
    std::pair<float, float> wheelsNorthOfKerb() const {
        float nearest = 1e9f, farthest = -1e9f;
        for (const auto& wheel : vehicle->wheels) {
            float d = wheel->transform().position().z - kNorthKerb;
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        return {nearest, farthest};
    }

    // Holds about `kmh` with the throttle (and the brake above it), straight on.
    void cruise(float kmh) {
        float v = speed();
        vehicle->setInputs(0, std::clamp((kmh - v) * 0.4f, 0.0f, 1.0f), v > kmh + 4 ? 0.3f : 0.0f);
    }
};

// The width of the kerb stone's slope in front of a pavement, which the wheels ride up.
constexpr float kBevel = 0.41f;

struct KerbCase {
    const char* name;
    float angle;    // between the bus's way and the kerb line, degrees
    float kmh;      // speed when the front wheels reach the kerb
    bool reverseOff; // back down the way it came, or on across the block and down the far kerb
};

// The bus comes at the northern kerb heading south-west and meets it at x = -12.
const KerbCase kKerbCases[] = {
    {"straight on, slowly, then on across", 90, 10, false},
    {"straight on, at town speed, then on across", 90, 40, false},
    {"straight on, slowly, then backed off", 90, 10, true},
    {"steep, slowly, then backed off", 55, 10, true},
    {"steep, at town speed, then on across", 55, 40, false},
    {"shallow, slowly, then on across", 20, 10, false},
    {"shallow, at town speed, then backed off", 20, 40, true},
    {"glancing, at town speed, then on across", 10, 40, false},
};

// Runs the bus's controls once a frame until `done`, for at most `seconds`, keeping the lowest
// its roof came (1 upright), the fastest it pitched or rolled (rad/s) and the frames it took.
struct Drive {
    KerbWorld& w;
    float lowest = 1;
    float rocked = 0;
    int frames = 0;

    template <class Control, class Done>
    bool operator()(Control control, Done done, double seconds) {
        for (int limit = frames + int(seconds * 60); frames < limit && !done(); ++frames) {
            control();
            w.rt.step();
            lowest = std::min(lowest, w.upright());
            Vec3 spin = w.bus->getComponent<engine::Rigidbody>()->angularVelocity();
            rocked = std::max(rocked, glm::length(Vec3(spin.x, 0, spin.z)));
        }
        return done();
    }
};

// A light foot on the throttle over the kerb, as a driver eases a bus up one.
constexpr float kPedal = 0.3f;

void rideOverTheKerb(int busNumber, const KerbCase& c) {
    KerbWorld w(false, busNumber);
    ASSERT_TRUE(w.vehicle);
    const float a = glm::radians(c.angle);
    const Vec3 way{-std::cos(a), 0, -std::sin(a)};
    w.place(Vec3(-12, 0, KerbWorld::kNorthKerb) - way * 70.0f, way);
    ASSERT_EQ(w.vehicle->wheelsOnGround(), 4);

    Drive drive{w};
    ASSERT_TRUE(drive([&] { w.cruise(c.kmh); }, [&] { return w.wheelsNorthOfKerb().first < kBevel + 0.3f; }, 30));
    ASSERT_NEAR(w.speed(), c.kmh, 3);
    ASSERT_LT(w.raised(), 0.03f);
    const float before = w.speed();
    const int climbFrom = drive.frames;
    drive.rocked = 0;
    ASSERT_TRUE(drive([&] { w.vehicle->setInputs(0, kPedal, 0); }, [&] { return w.wheelsNorthOfKerb().second < -0.5f; }, 20))
        << "the rear wheels climb too";
    const int climbFrames = drive.frames - climbFrom;
    const float after = w.speed();
    const float jolt = drive.rocked;
    w.rt.runFor(0.5);
    EXPECT_NEAR(w.raised(), 0.15f, 0.04f) << "the bus stands on the pavement";
    EXPECT_EQ(w.vehicle->wheelsOnGround(), 4);

    if (c.reverseOff) {
        EXPECT_TRUE(drive([&] { w.vehicle->setInputs(0, 0, 1); },
                          [&] { return w.wheelsNorthOfKerb().first > kBevel + 0.5f && w.raised() < 0.03f; }, 15))
            << "backed off the kerb";
    } else {
        auto down = [&] {
            Vec3 p = w.at();
            return (p.z < KerbWorld::kSouthKerb - 8 || p.x < KerbWorld::kWestKerb - 8) && w.raised() < 0.03f;
        };
        EXPECT_TRUE(drive([&] { w.cruise(std::max(c.kmh, 15.0f)); }, down, 40)) << "on across and down the far kerb";
        EXPECT_GT(std::abs(w.speed()), 5) << "and driving on";
    }
    EXPECT_EQ(w.vehicle->wheelsOnGround(), 4);
    EXPECT_GT(drive.lowest, 0.95f) << "upright all the way";

    // The same speed and pedal for as long on the open grass south of the town.
    w.place(Vec3(-12, 0, -150) - way * 70.0f, way);
    Drive flat{w};
    flat([&] { w.cruise(c.kmh); }, [&] { return flat.frames > 60 && std::abs(w.speed() - before) < 0.3f; }, 30);
    const float flatBefore = w.speed();
    const int flatFrom = flat.frames;
    flat([&] { w.vehicle->setInputs(0, kPedal, 0); }, [&] { return flat.frames - flatFrom >= climbFrames; }, 20);
    const float flatAfter = w.speed();
    EXPECT_GT(jolt, std::max(0.1f, 4 * flat.rocked)) << "the kerb is felt: it pitches and rolls the bus as the flat does not";
    EXPECT_LT(after - before, flatAfter - flatBefore - 0.1f * before) << "the kerb takes a tenth of the speed and more";
    EXPECT_GT(after, 0.3f * before) << "but does not stop the bus";
}

TEST(Kerbs, TheBusRidesUpAKerbAtAJoltThatSlowsItAndComesDownAgainUpright) {
    for (int busNumber = 1; busNumber <= 6; ++busNumber)
        for (const KerbCase& c : kKerbCases) {
            SCOPED_TRACE(::testing::Message() << "bus " << busNumber << ", " << c.name);
            rideOverTheKerb(busNumber, c);
        }
}

// Stopped with a wheel or two on the kerb and the others on the road, the bus drives on, backs
// away and steers up or off, from a standstill.
struct StraddleCase {
    const char* name;
    bool across;  // facing the kerb, front wheels up and rear ones down; else alongside it, left wheels up
    float steer, throttle, brake;
    enum End { Moved, OnTheRoad, OnThePavement } end;
};

const StraddleCase kStraddleCases[] = {
    {"alongside, driven on", false, 0, 0.5f, 0, StraddleCase::Moved},
    {"alongside, backed away", false, 0, 0, 1, StraddleCase::Moved},
    {"alongside, steered off onto the road", false, 1, 0.6f, 0, StraddleCase::OnTheRoad},
    {"alongside, steered up onto the pavement", false, -1, 0.6f, 0, StraddleCase::OnThePavement},
    {"across, driven on up", true, 0, 0.6f, 0, StraddleCase::OnThePavement},
    {"across, backed off", true, 0, 0, 1, StraddleCase::OnTheRoad},
    {"across, backed off steering", true, 1, 0, 1, StraddleCase::OnTheRoad},
};

void startStraddling(int busNumber, const StraddleCase& c) {
    KerbWorld w(false, busNumber);
    ASSERT_TRUE(w.vehicle);
    if (c.across) {
        // heading south with the front axle 1.5 m past the kerb's face
        w.place({-20, 0, KerbWorld::kNorthKerb + 2.1f}, {0, 0, -1});
    } else {
        // heading west, the left wheels 0.6 m inside the kerb's face
        w.place({-20, 0, KerbWorld::kNorthKerb + 0.5f}, {-1, 0, 0});
    }
    auto [nearest, farthest] = w.wheelsNorthOfKerb();
    ASSERT_LT(nearest, 0) << "some wheels on the pavement";
    ASSERT_GT(farthest, kBevel) << "and some on the road";
    ASSERT_EQ(w.vehicle->wheelsOnGround(), 4);
    ASSERT_LT(std::abs(w.speed()), 0.5f) << "at a standstill";

    Vec3 from = w.at();
    Drive drive{w};
    drive([&] { w.vehicle->setInputs(c.steer, c.throttle, c.brake); }, [] { return false; }, 6);
    std::tie(nearest, farthest) = w.wheelsNorthOfKerb();
    EXPECT_GT(glm::length(w.at() - from), 5) << "the bus got going";
    EXPECT_GT(std::abs(w.speed()), 3) << "and is still going";
    EXPECT_GT(drive.lowest, 0.95f) << "upright all the way";
    EXPECT_EQ(w.vehicle->wheelsOnGround(), 4);
    if (c.end == StraddleCase::OnTheRoad) {
        EXPECT_GT(nearest, kBevel);
        EXPECT_LT(w.raised(), 0.03f);
    } else if (c.end == StraddleCase::OnThePavement) {
        EXPECT_LT(farthest, 0);
        EXPECT_NEAR(w.raised(), 0.15f, 0.04f);
    }
}

TEST(Kerbs, ABusStraddlingTheKerbIsNeverTrapped) {
    for (int busNumber = 1; busNumber <= 6; ++busNumber)
        for (const StraddleCase& c : kStraddleCases) {
            SCOPED_TRACE(::testing::Message() << "bus " << busNumber << ", " << c.name);
            startStraddling(busNumber, c);
        }
}

// Up the kerb and into the front of a building, or into the depot's low wall: the wall stops the
// bus without a shudder, held throttle neither climbs it nor tips the bus, and reversing with the
// wheel turned gets it away.
// Things that face north across the open ground: where the bus meets them, their face's z.
struct Wall {
    const char* name;
    Vec3 at;
};

const Wall kWalls[] = {
    {"a building behind a kerb", {KerbWorld::kBlockX, 0, KerbWorld::kBuildingFront}},
    {"the depot's low back wall", {40, 0, KerbWorld::kDepotBackWall}},
};

void pushIntoTheWall(int busNumber, const Wall& wall, float angle, float steer) {
    KerbWorld w(true, busNumber);
    ASSERT_TRUE(w.vehicle);
    const float a = glm::radians(angle);
    const Vec3 way{-std::cos(a), 0, -std::sin(a)};
    w.place(wall.at - way * 50.0f, way);
    Drive drive{w};
    // the body's corner nearest the wall, how far from it
    auto front = [&] {
        float nearest = 1e9f;
        for (float x : {-1.2f, 1.2f})
            for (float z : {-w.halfLength, w.halfLength})
                nearest = std::min(nearest, w.bus->transform().transformPoint({x, 1, z}).z);
        return nearest - wall.at.z;
    };
    ASSERT_TRUE(drive([&] { w.cruise(30); }, [&] { return front() < 1; }, 30)) << "drove up to the wall";
    drive([&] { w.vehicle->setInputs(0, 1, 0); }, [] { return false; }, 2);

    // a second more of full throttle against the wall
    Vec3 least = w.at(), most = w.at();
    float fastest = 0, spin = 0;
    drive(
        [&] {
            w.vehicle->setInputs(0, 1, 0);
            least = glm::min(least, w.at());
            most = glm::max(most, w.at());
            fastest = std::max(fastest, std::abs(w.speed()));
            spin = std::max(spin, glm::length(w.bus->getComponent<engine::Rigidbody>()->angularVelocity()));
        },
        [] { return false; }, 1);
    if (angle == 90) {
        EXPECT_LT(glm::length(most - least), 0.05f) << "stopped dead, no shudder";
        EXPECT_LT(fastest, 1) << "no creeping along the wall";
    }
    EXPECT_LT(spin, 0.1f) << "no rocking";
    EXPECT_GT(front(), -0.3f) << "the wall holds the bus";
    EXPECT_LT(w.raised(), 0.25f) << "no climbing the wall";
    EXPECT_LT(std::abs(w.bus->transform().forward().y), 0.06f) << "nose level (the pavement under the front wheels tilts it a little)";
    EXPECT_GT(drive.lowest, 0.95f) << "upright";

    double start = w.rt.time().time();
    drive([&] { w.vehicle->setInputs(steer, 0, 1); }, [&] { return front() > 4; }, 5);
    EXPECT_GT(front(), 4) << "backed away from the wall";
    EXPECT_LT(w.rt.time().time() - start, 4.0) << "within a few seconds";
    EXPECT_LT(w.speed(), -2) << "reversing";
    EXPECT_GT(drive.lowest, 0.95f);
}

TEST(Kerbs, AWallStopsTheBusCleanlyAndReversingSteeredGetsItAway) {
    for (int busNumber = 1; busNumber <= 6; ++busNumber)
        for (const Wall& wall : kWalls)
            for (float angle : {90.0f, 60.0f})
                for (float steer : {-1.0f, 1.0f}) {
                    SCOPED_TRACE(::testing::Message() << "bus " << busNumber << ", " << wall.name << " at " << angle
                                                      << "°, reversing with steer " << steer);
                    pushIntoTheWall(busNumber, wall, angle, steer);
                }
}

} // namespace
} // namespace game::testing
