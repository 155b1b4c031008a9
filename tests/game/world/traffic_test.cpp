/*
 * Checks traffic-side behaviour by building small worlds, stepping them frame by frame and reading
 * the objects back afterwards. The wheel, ram and checkpoint tests each place a few objects by
 * hand, move time or bodies, and look at rotations, surviving objects or the level's respawn
 * point. What happens depends on shared state, constant::currentMode and the registry, so a test
 * sets that up before it moves anything. The last test opens whole levels instead and reads
 * Bullet's own pair cache while the traffic and the bus are driving.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/path_follower.h"
#include "game/level/LevelController.h"
#include "game/world/AutoMoveAndRotate.h"
#include "game/world/checkPoints.h"
#include "game/world/Autopilot.h"
#include "game/world/trafficController.h"
#include "tests/game/level/gameplay_fixture.h"
#include "tests/game/world/world_rig.h"

namespace game::testing {
namespace {

using engine::Vec3;

// Angle in degrees between two rotations.
float angleBetween(const engine::Quat& a, const engine::Quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the doubling: identity against 90° about Y gives 0.7071, acos 45°, result 90°. abs() is
    // needed because q and -q are the same rotation, and min() because rounding can push the dot
    // just above 1, where acos returns NaN. The result lies between 0° and 180°, so a longer turn
    // would read as a shorter one.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class WheelTest : public WorldTest {};

// At 90° per second and 60 steps to the second, half time scale must give 45°. A paused world
// turns only the wheel that ignores the time scale, and a stopped wheel stands still even then.
TEST_F(WheelTest, SpinsInScaledTimeAndStandsStillWhenStoppedOrPaused) {
    struct Case {
        bool ignoreTimescale;
        bool stopped;
        double timeScale;
        float expectedDegrees; // after one second of real time
    } cases[] = {
        {false, false, 1, 90}, {false, false, 0, 0}, {true, false, 0, 90}, {false, true, 1, 0}, {true, true, 0, 0},
        {false, false, 0.5, 45},
    };
    for (const Case& c : cases) {
        auto& wheel = scene.createObject("wheel");
        auto& spin = wheel.addComponent<AutoMoveAndRotate>();
        spin.rotateDegreesPerSecond = {0, 90, 0};
        spin.ignoreTimescale = c.ignoreTimescale;
        spin.isStop = c.stopped;
        // One frame passes before the rotation is sampled, so the measured turn covers just the 60
        // steps that follow.
        rt.step(1);
        engine::Quat before = wheel.transform().rotation();
        rt.time().setTimeScale(c.timeScale);
        rt.step(60);
        // The time scale belongs to the runtime, not to the wheel: left at 0 or 0.5 it would carry
        // over into the next case's first step.
        rt.time().setTimeScale(1);
        EXPECT_NEAR(angleBetween(before, wheel.transform().rotation()), c.expectedDegrees, 0.5f)
            << "ignoreTimescale " << c.ignoreTimescale << " stopped " << c.stopped << " scale " << c.timeScale;
        rt.destroy(wheel);
        rt.step(1);
    }
}

// Half a second at 2 units per second is 1 unit. The object is turned 90° about Y, so its own
// forward axis lies along world +X and the same move shows up in x for Self and in z for World.
// The tolerance of 0.05 allows for one frame's travel, 2/60 or about 0.033.
TEST_F(WheelTest, OwnAxesFollowTheObjectWorldAxesDoNot) {
    for (auto space : {SpinSpace::Self, SpinSpace::World}) {
        auto& wheel = scene.createObject("wheel");
        wheel.transform().setEulerAngles({0, 90, 0}); // facing +X
        auto& spin = wheel.addComponent<AutoMoveAndRotate>();
        spin.moveUnitsPerSecond = {0, 0, 2};
        spin.moveSpace = space;
        rt.step(30);
        Vec3 p = wheel.transform().position();
        if (space == SpinSpace::Self) EXPECT_NEAR(p.x, 1.0f, 0.05f);
        else EXPECT_NEAR(p.z, 1.0f, 0.05f);
        rt.destroy(wheel);
        rt.step(1);
    }
}

TEST_F(WheelTest, PauseResumeSetsEveryWheelAndSkipsEmptyEntries) {
    auto& car = scene.createObject("car");
    auto& traffic = car.addComponent<trafficController>();
    auto& a = scene.createObject("a").addComponent<AutoMoveAndRotate>();
    auto& b = scene.createObject("b").addComponent<AutoMoveAndRotate>();
    // The empty entry stands between the two wheels, so b is reached only if the loop skips it
    // rather than stopping there.
    traffic.tireMovingScritp = {&a, nullptr, &b};
    traffic.PauseResumeTireMovement(true);
    EXPECT_TRUE(a.isStop && b.isStop);
    traffic.PauseResumeTireMovement(false);
    EXPECT_FALSE(a.isStop || b.isStop);
}

// A traffic car standing still and something solid driven into it.
class RamTest : public WorldTest {
protected:
    // A plain pointer, which dangles once ram() has returned true.
    engine::GameObject* car = nullptr;
    trafficController* traffic = nullptr;
    engine::GameObject* effect = nullptr;

    // Must run before ram(), which drives at the car placed here. The effect hangs under an
    // inactive parent: that keeps the template itself from showing, and having a parent is what
    // tells it from the spawned copies in effectsSpawned().
    void build(bool opponentCarrier) {
        car = &mover("car", "traffic", {0, 1, 10});
        traffic = &car->addComponent<trafficController>();
        traffic->isOppentControllers = opponentCarrier;
        auto& templates = scene.createObject("templates");
        templates.setActive(false);
        effect = &scene.createObject("boom");
        effect->transform().setParent(&templates.transform());
        traffic->explosionParticles = effect;
    }
    // Drives a free body of the given tag into the car; true when the car is gone afterwards.
    bool ram(const std::string& tag) {
        auto& rammer = scene.createObject("rammer");
        rammer.setTag(tag);
        rammer.transform().setPosition({0, 1, 0});
        auto& rb = rammer.addComponent<engine::Rigidbody>();
        // Without gravity the body stays at height 1, level with the car, for the whole run.
        rb.setUseGravity(false);
        rb.setMass(12000);
        rammer.addComponent<engine::BoxCollider>().setSize({2, 2, 4});
        rt.step(1);
        // At 15 units per second it could cover 15 units in the second that follows, and the car
        // stands only 10 away, so there is time for the hit and for the removal.
        rb.setVelocity({0, 0, 15});
        // The Ref turns false when its object is destroyed, which the raw car pointer cannot show.
        engine::Ref<engine::GameObject> watch(car);
        rt.runFor(1.0);
        return !watch;
    }
    // Counts parentless objects that carry the template's name. It also checks each one it finds:
    // active, and at height 2, one above the car's own 1.
    int effectsSpawned() {
        int n = 0;
        for (auto& o : scene.objects())
            if (o->name() == "boom" && o->transform().parent() == nullptr) {
                ++n;
                EXPECT_NEAR(o->transform().position().y, 2.0f, 0.3f);
                EXPECT_TRUE(o->activeInHierarchy());
            }
        return n;
    }
};

struct RamCase {
    int mode;
    const char* tag;
    bool destroyed;
};
// GoogleTest finds this by argument lookup and prints it for a failing case in place of the
// struct's raw bytes.
void PrintTo(const RamCase& c, std::ostream* os) { *os << "mode " << c.mode << " " << c.tag; }

// One world per case: a car left over from one ram cannot be hit by the next.
class RamTable : public RamTest, public ::testing::WithParamInterface<RamCase> {};

// The count must be exactly one for a destroyed car, so a ram that touches it over several frames
// may not spawn a second effect.
TEST_P(RamTable, RammedTrafficExplodesAtNightAndInRacingButNotByDay) {
    const RamCase& c = GetParam();
    constant::currentMode = c.mode;
    build(false);
    EXPECT_EQ(ram(c.tag), c.destroyed);
    EXPECT_EQ(effectsSpawned(), c.destroyed ? 1 : 0);
}

// The Untagged row uses a mode in which both other tags destroy the car, so it shows that the tag
// decides and not the impact. The lambda builds names such as mode2_Player; they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RamTable,
                         ::testing::Values(RamCase{1, "Player", false}, RamCase{2, "Player", true}, RamCase{3, "Player", true},
                                           RamCase{3, "opposite", true}, RamCase{2, "opposite", true},
                                           RamCase{1, "opposite", false}, RamCase{3, "Untagged", false}),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode) + "_" + info.param.tag; });

// The same mode and tag destroy an ordinary car in the table above; only the flag passed to
// build() differs.
TEST_F(RamTest, TheOpponentsPathCarrierNeverExplodes) {
    constant::currentMode = 3;
    build(true);
    EXPECT_FALSE(ram("Player"));
    EXPECT_EQ(effectsSpawned(), 0);
}

TEST_F(RamTest, WithoutAnEffectTheCarIsStillRemoved) {
    constant::currentMode = 2;
    build(false);
    // Cleared before ram() takes the first step, so the car never runs a frame with the effect
    // set.
    traffic->explosionParticles = nullptr;
    EXPECT_TRUE(ram("Player"));
    EXPECT_EQ(effectsSpawned(), 0);
}

class CheckpointTest : public WorldTest {
protected:
    LevelController* level = nullptr;
    engine::Transform* start = nullptr;

    // The step gives the level a frame to enter itself in the registry, and the assertion makes
    // sure it did: otherwise a respawn point that stays put would prove nothing about the
    // checkpoints.
    void SetUp() override {
        WorldTest::SetUp();
        auto& levelObject = scene.createObject("level");
        level = &levelObject.addComponent<LevelController>();
        start = &levelObject.transform();
        level->Startposition = start;
        rt.step(1);
        ASSERT_EQ(registry->currentlevel.get(), level);
    }
    // Returns the reset transform, not the volume's, because tests compare its address with the
    // level's Startposition.
    engine::Transform& checkpoint(const std::string& name, float z) {
        auto& cp = volume(name, "checkpoints", {0, 1, z});
        auto& reset = scene.createObject(name + "-reset");
        reset.transform().setPosition({3, 0.5f, z});
        cp.addComponent<checkPoints>().resetPosition = &reset.transform();
        return reset.transform();
    }
    // Puts the vehicle inside the volume for two frames, then far away for two, so that it has
    // left again and a later pass() counts as a new entry.
    void pass(engine::GameObject& vehicle, float z) {
        vehicle.transform().setPosition({0, 1, z});
        rt.step(2);
        vehicle.transform().setPosition({0, 1, -100});
        rt.step(2);
    }
};

TEST_F(CheckpointTest, OnlyThePlayerMovesTheRespawnPointAndTheLastOnePassedCounts) {
    auto& first = checkpoint("cp1", 20);
    auto& second = checkpoint("cp2", 40);
    auto& bus = mover("bus", "Player", {0, 1, -100});
    auto& rival = mover("rival", "opposite", {0, 1, -100});

    // The rival goes first, while Startposition still holds its initial value, so any change could
    // only be its doing.
    pass(rival, 20);
    EXPECT_EQ(level->Startposition.get(), start);
    pass(bus, 40);
    EXPECT_EQ(level->Startposition.get(), &second);
    pass(bus, 20); // driven back: order of passing decides, not order along the road
    EXPECT_EQ(level->Startposition.get(), &first);
}

TEST_F(CheckpointTest, WithoutARegistryNothingChanges) {
    checkpoint("cp1", 20);
    auto& bus = mover("bus", "Player", {0, 1, -100});
    rt.destroy(registry->gameObject());
    rt.step(1);
    pass(bus, 20);
    EXPECT_EQ(level->Startposition.get(), start);
}

class TrafficPairsTest : public GameplayTest {};

// Traffic rides a little above the ground; this much lower every car's body reaches into it, so
// that the cars' bounds meet the town's all the way, as the triggers' bounds already do.
constexpr float kSink = 0.3f;

void sinkTheTraffic(engine::Runtime& rt) {
    std::set<engine::GameObject*> moved; // way points that cars share are lowered once
    for (auto* path : rt.findObjectsOfType<engine::PathFollower>()) {
        for (Vec3& p : path->positions) p.y -= kSink;
        for (auto& point : path->points)
            if (engine::GameObject* o = point.get(); o && moved.insert(o).second)
                o->transform().setPosition(o->transform().position() - Vec3(0, kSink, 0));
        path->rebuild();
    }
}

// What the broadphase hands on in a level with its traffic on the move and the bus driving through
// it: a path-driven car and the static town, or a trigger and the static town, never make a pair
// for the narrowphase, though their bounds meet.
TEST_F(TrafficPairsTest, PathDrivenCarsAndTriggersMakeNoPairWithTheStaticTown) {
    for (const char* start : {"1,11,1", "3,11,1"}) {
        SCOPED_TRACE(start);
        freshRun();
        open(start);
        enableAutopilot(rt);
        sinkTheTraffic(rt);
        btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::of(rt).bullet();
        btOverlappingPairCache& cache = *bullet.getBroadphase()->getOverlappingPairCache();
        // Solid town means static, not kinematic, and answering contacts; a trigger is whatever
        // lacks contact response.
        auto isStaticSolid = [](const btCollisionObject& o) { return o.isStaticObject() && !o.isKinematicObject() && o.hasContactResponse(); };
        auto isTrigger = [](const btCollisionObject& o) { return !o.hasContactResponse(); };
        int carPairs = 0, triggerPairs = 0, carBoundsMet = 0, triggerBoundsMet = 0;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            rt.step(1);
            for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
                const btBroadphasePair& p = cache.getOverlappingPairArray()[i];
                auto& a = *static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
                auto& b = *static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
                // Bullet may store the two bodies in either order, so each pair is tried both ways
                // round.
                for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                    if (!isStaticSolid(*other)) continue;
                    carPairs += self->isKinematicObject();
                    triggerPairs += isTrigger(*self);
                }
            }
            // The long check compares every car and trigger with every town body, so it runs on
            // one frame in 60: 20 samples over the 1200 frames.
            if (frame % 60) continue;
            // the pairs kept out: the bounds of each car and trigger against the town's, the long way
            const auto& objects = bullet.getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) {
                bool car = objects[i]->isKinematicObject() && !isTrigger(*objects[i]);
                if (!car && !isTrigger(*objects[i])) continue;
                btVector3 lo, hi;
                objects[i]->getCollisionShape()->getAabb(objects[i]->getWorldTransform(), lo, hi);
                for (int k = 0; k < objects.size(); ++k) {
                    if (!isStaticSolid(*objects[k])) continue;
                    btVector3 townLo, townHi;
                    objects[k]->getCollisionShape()->getAabb(objects[k]->getWorldTransform(), townLo, townHi);
                    if (TestAabbAgainstAabb2(lo, hi, townLo, townHi)) ++(car ? carBoundsMet : triggerBoundsMet);
                }
            }
        }
        // These two guard the zeros below: had the bounds never met, there would have been no
        // pairs to keep out and the test would pass for nothing.
        EXPECT_GT(carBoundsMet, 20) << "the level's cars drove on the town's ground";
        EXPECT_GT(triggerBoundsMet, 20) << "the level's volumes stood on the town's ground";
        EXPECT_EQ(carPairs, 0);
        EXPECT_EQ(triggerPairs, 0);
    }
}

} // namespace
} // namespace game::testing
