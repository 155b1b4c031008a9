/*
 * Tests the physics world from the side of game code: which trigger and collision events reach
 * which objects, on which step, and how bodies, raycasts and Bullet's own structures follow the
 * scene. Many tests place a static volume with box() and a body with ball(), hang a Recorder on
 * one or both, advance the runtime and read the log. Events arrive while the runtime steps, so a
 * change made between steps shows in what is heard at the next ones. Some tests loop over a table
 * of cases with a new Runtime for each, so no pair carries over.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// One heard event. The tag is copied as text, so the entry stays readable after the other collider
// is destroyed.
struct Seen {
    std::string kind;
    std::string otherTag;
    // The physics world's step count when the event came, not a frame number; neighbouring entries
    // can be checked for gaps with it.
    int64_t step;
};

// Writes down every physics event its object hears.
class Recorder : public Component {
public:
    std::vector<Seen> seen;
    std::vector<Seen>* copy = nullptr; // outlives this recorder when its object is destroyed
    // Called after the enter is noted, so a callback that destroys the other object cannot lose
    // the entry.
    std::function<void(Collider&)> onEnter;
    void note(std::string kind, const Collider& o) {
        seen.push_back({std::move(kind), o.tag(), step()});
        if (copy) copy->push_back(seen.back());
    }
    int64_t step() const { return PhysicsWorld::of(gameObject().runtime()).stepCount(); }
    void onTriggerEnter(Collider& o) override {
        note("enter", o);
        if (onEnter) onEnter(o);
    }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    // Written straight to seen, so collisions do not reach copy.
    void onCollisionEnter(const Collision& c) override { seen.push_back({"collide", c.other->tag(), step()}); }
    int count(const std::string& kind) const {
        int n = 0;
        for (auto& s : seen) n += s.kind == kind;
        return n;
    }
};

// Hears stays only; what it hears is counted by class, so a hook missed by dispatch shows.
class StayCounter : public Component {
public:
    int stays = 0;
    void onTriggerStay(Collider& /*other*/) override { ++stays; }
};
// Overrides nothing itself: the hook comes from its base.
class InheritedStayCounter : public StayCounter {};

class PhysicsTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.createScene("physics");

    // No Rigidbody is added, so what this makes is static until a test gives it one. Size is the
    // full extent: {2, 2, 2} at x = 5 spans 4 to 6.
    GameObject& box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger, const std::string& tag = "Untagged") {
        GameObject& o = scene.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    // A weightless ball that coasts along +X.
    GameObject& ball(const Vec3& at, const Vec3& velocity, const std::string& tag = "Player") {
        GameObject& o = scene.createObject("ball");
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        o.addComponent<SphereCollider>().setRadius(0.5f);
        rb.setVelocity(velocity);
        return o;
    }
    PhysicsWorld& world() { return PhysicsWorld::of(rt); }
};

// The ball travels 15 m in 3 s. It touches the volume, which spans x 4 to 6, when its centre is at
// 3.5 and leaves at 6.5, so the whole overlap lies inside the run.
TEST_F(PhysicsTest, BodyDrivenThroughTriggerHearsEnterStayEveryStepThenExitAndSoDoesTheVolume) {
    GameObject& volume = box("volume", {5, 0, 0}, {2, 2, 2}, true, "checkpoints");
    auto& volumeLog = volume.addComponent<Recorder>();
    GameObject& b = ball({0, 0, 0}, {5, 0, 0});
    auto& ballLog = b.addComponent<Recorder>();
    rt.runFor(3);

    for (auto* log : {&ballLog, &volumeLog}) {
        ASSERT_GE(log->seen.size(), 3u);
        EXPECT_EQ(log->seen.front().kind, "enter");
        EXPECT_EQ(log->seen.back().kind, "exit");
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_EQ(log->count("exit"), 1);
        // a stay on every physics step between the two, none missing, none doubled
        for (size_t i = 1; i + 1 < log->seen.size(); ++i) {
            EXPECT_EQ(log->seen[i].kind, "stay");
            EXPECT_EQ(log->seen[i].step, log->seen[i - 1].step + 1);
        }
        EXPECT_EQ(log->seen.back().step, log->seen[log->seen.size() - 2].step + 1);
    }
    EXPECT_EQ(ballLog.seen.front().otherTag, "checkpoints");
    EXPECT_EQ(volumeLog.seen.front().otherTag, "Player");
    // the ball (radius 0.5) overlaps the 2 m box over 3 m of its path at 5 m/s: 0.6 s, 30 steps
    EXPECT_NEAR(double(ballLog.seen.back().step - ballLog.seen.front().step), 30.0, 2.0);
}

TEST_F(PhysicsTest, NoStayWhileTimeStandsStill) {
    box("volume", {0, 0, 0}, {4, 4, 4}, true, "traffic");
    auto& log = ball({0, 0, 0}, {0, 0, 0}).addComponent<Recorder>();
    rt.step(10);
    int stays = log.count("stay");
    // Without this the comparison after the pause would also hold for a log with no stays.
    EXPECT_GT(stays, 0);
    // At time scale 0 the frames still run but no physics steps fall due, so a continuing overlap
    // is silent; stays resume when the scale returns to 1.
    rt.time().setTimeScale(0);
    rt.step(60);
    EXPECT_EQ(log.count("stay"), stays);
    rt.time().setTimeScale(1);
    rt.step(10);
    EXPECT_GT(log.count("stay"), stays);
}

// The collider sits on the child and the Rigidbody on the root, and both objects hear its events.
// At 10 m/s for 2 s the root goes from -10 to about 10, right through the volume at -2 to 2.
TEST_F(PhysicsTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    box("volume", {0, 0, 0}, {4, 4, 4}, true, "gate");
    GameObject& root = scene.createObject("bus");
    root.transform().setPosition({-10, 0, 0});
    auto& rb = root.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    auto& rootLog = root.addComponent<Recorder>();
    GameObject& child = scene.createObject("sensor");
    child.transform().setParent(&root.transform(), false);
    child.setTag("Player");
    child.addComponent<BoxCollider>().setTrigger(true);
    auto& childLog = child.addComponent<Recorder>();
    rb.setVelocity({10, 0, 0});
    rt.runFor(2);
    for (auto* log : {&rootLog, &childLog}) {
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_EQ(log->count("exit"), 1);
        ASSERT_FALSE(log->seen.empty());
        EXPECT_EQ(log->seen.front().otherTag, "gate");
    }
    // the body moved its child trigger along with it
    EXPECT_GT(child.transform().position().x, 5);
}

// Taking a collider out of the world ends its pairs silently. Putting it back starts a new pair,
// which is why enter rises to 2 while exit stays 0. Making the whole object inactive is just as
// silent.
TEST_F(PhysicsTest, DisabledColliderDropsOutWithoutExitAndComesBackWithEnter) {
    GameObject& volume = box("volume", {0, 0, 0}, {4, 4, 4}, true, "SeatBeltCheck");
    auto& log = ball({0, 0, 0}, {0, 0, 0}).addComponent<Recorder>();
    rt.step(10);
    ASSERT_EQ(log.count("enter"), 1);
    size_t before = log.seen.size();
    volume.getComponent<BoxCollider>()->setEnabled(false);
    rt.step(20);
    EXPECT_EQ(log.seen.size(), before) << "nothing at all about a disabled collider, not even an exit";
    volume.getComponent<BoxCollider>()->setEnabled(true);
    rt.step(10);
    EXPECT_EQ(log.count("enter"), 2);
    EXPECT_EQ(log.count("exit"), 0);

    volume.setActive(false);
    size_t afterInactive = log.seen.size();
    rt.step(10);
    EXPECT_EQ(log.seen.size(), afterInactive);
}

TEST_F(PhysicsTest, DestroyedObjectIsNeverReportedAfterDestruction) {
    GameObject& a = box("a", {0, 0, 0}, {4, 4, 4}, true, "traffic");
    GameObject& b = box("b", {0, 0, 0}, {4, 4, 4}, true, "checkpoints");
    GameObject& body = ball({0, 0, 0}, {0, 0, 0});
    // the first listener removes whatever it enters; the second must never hear of it
    auto& destroyer = body.addComponent<Recorder>();
    // Destroys from inside the event callback, while events are still being handed out; later
    // listeners for the same pair must be skipped.
    destroyer.onEnter = [this](Collider& other) { rt.destroy(other.gameObject()); };
    auto& second = body.addComponent<Recorder>();
    // Filled through copy, because the recorders on a and b are gone with their objects by the
    // time of the checks.
    std::vector<Seen> aSeen, bSeen;
    a.addComponent<Recorder>().copy = &aSeen;
    b.addComponent<Recorder>().copy = &bSeen;
    rt.step(30);
    EXPECT_EQ(destroyer.count("enter"), 2);
    EXPECT_EQ(second.count("enter"), 0);
    EXPECT_EQ(second.seen.size(), 0u);
    // a volume may hear the enter before the ball removes it, and nothing after
    for (auto* seen : {&aSeen, &bSeen}) {
        EXPECT_LE(seen->size(), 1u);
        for (auto& s : *seen) EXPECT_EQ(s.kind, "enter");
    }
    EXPECT_EQ(rt.findObject("a"), nullptr);
    EXPECT_EQ(rt.findObject("b"), nullptr);
    EXPECT_EQ(destroyer.count("exit"), 0);
    EXPECT_EQ(destroyer.count("stay"), 0);
}

TEST_F(PhysicsTest, KinematicFreezesTheBodyWhereItStandsAndReleasingLetsItFallAgain) {
    GameObject& o = scene.createObject("crate");
    o.transform().setPosition({0, 20, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(50);
    o.addComponent<BoxCollider>();
    rt.runFor(1);
    float y = o.transform().position().y;
    EXPECT_LT(y, 17);
    // Switched in mid-fall: the speed gained in the first second must be dropped, and it reads
    // exactly zero a second later.
    rb.setKinematic(true);
    rt.runFor(1);
    EXPECT_NEAR(o.transform().position().y, y, 1e-4);
    EXPECT_EQ(rb.velocity(), Vec3(0));
    // a frozen body follows its transform
    o.transform().setPosition({3, 10, 0});
    // A few frames pass so that the world takes over the new place before the body is let go; the
    // second fall starts from y = 10 and must bring it below 9.5.
    rt.step(3);
    EXPECT_NEAR(o.transform().position().x, 3, 1e-4);
    rb.setKinematic(false);
    rt.runFor(0.5);
    EXPECT_LT(o.transform().position().y, 9.5);
}

TEST_F(PhysicsTest, CollisionEnterOncePerContactStartWithTheOtherTag) {
    // The top of the ground is at y = 0: centre -0.5 plus half of its height 1. The crate
    // therefore rests with its centre at half its own height, 0.5.
    box("ground", {0, -0.5f, 0}, {50, 1, 50}, false, "road");
    GameObject& o = scene.createObject("crate");
    o.transform().setPosition({0, 3, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(10);
    o.addComponent<BoxCollider>();
    auto& log = o.addComponent<Recorder>();
    rt.runFor(3);
    ASSERT_EQ(log.count("collide"), 1);
    EXPECT_EQ(log.seen.front().otherTag, "road");
    EXPECT_EQ(log.count("enter"), 0) << "solid bodies do not raise trigger events";
    EXPECT_NEAR(o.transform().position().y, 0.5, 0.05);
    // Sleep matters for what follows: the teleport has to wake the body, or it would hang at y = 3
    // and not touch down again.
    EXPECT_TRUE(rb.isSleeping()) << "a body at rest goes to sleep";
    // moved up by game code: teleported, falls, and touches down a second time
    o.transform().setPosition({0, 3, 0});
    rt.runFor(2);
    EXPECT_EQ(log.count("collide"), 2);
}

TEST_F(PhysicsTest, CollisionReportsPointAndRelativeVelocityToBothSides) {
    GameObject& wall = box("wall", {5, 0, 0}, {1, 4, 4}, false, "traffic");
    struct Hit : Component {
        std::vector<Collision> hits;
        void onCollisionEnter(const Collision& c) override { hits.push_back(c); }
    };
    auto& wallHits = wall.addComponent<Hit>();
    GameObject& b = ball({0, 0, 0}, {8, 0, 0});
    auto& ballHits = b.addComponent<Hit>();
    rt.runFor(1);
    ASSERT_EQ(ballHits.hits.size(), 1u);
    ASSERT_EQ(wallHits.hits.size(), 1u);
    EXPECT_EQ(&ballHits.hits[0].other->gameObject(), &wall);
    EXPECT_EQ(&wallHits.hits[0].other->gameObject(), &b);
    EXPECT_NEAR(ballHits.hits[0].point.x, 4.5, 0.2);
    // Each side gets the velocity from its own point of view, its own minus the other's: about 8 -
    // 0 for the ball and 0 - 8 for the wall. The limits of 6 and -6 leave slack.
    EXPECT_GT(ballHits.hits[0].relativeVelocity.x, 6);
    EXPECT_LT(wallHits.hits[0].relativeVelocity.x, -6);
}

TEST_F(PhysicsTest, RaycastFindsSolidCollidersAndSkipsTriggersUnlessAsked) {
    box("ground", {0, -0.5f, 0}, {50, 1, 50}, false, "road");
    box("volume", {0, 3, 0}, {4, 2, 4}, true, "Finished");
    // A step first, so that the colliders just made are in the world the ray searches.
    rt.step();
    auto hit = world().raycast({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->tag(), "road");
    // From y = 10 down to the ground's top at 0. The volume spans y 2 to 4, so it lies on the way
    // and is passed through unless triggers are asked for.
    EXPECT_NEAR(hit->distance, 10, 1e-3);
    auto withTriggers = world().raycast({0, 10, 0}, {0, -1, 0}, 100, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider->tag(), "Finished");
    EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 100));
}



TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformEntersAndLeavesAStaticTrigger) {
    GameObject& volume = box("volume", {0, 0, 0}, {2, 2, 2}, true, "traffic");
    auto& volumeLog = volume.addComponent<Recorder>();
    GameObject& car = scene.createObject("car");
    car.setTag("opposite");
    car.transform().setPosition({-5, 0, 0});
    // The car is given no velocity; it jumps from -5 to 0 to 5 by its transform. Each place is
    // held for five frames so that a physics step falls while the car is there.
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>();
    rt.step(5);
    EXPECT_TRUE(volumeLog.seen.empty());
    car.transform().setPosition({0, 0, 0});
    rt.step(5);
    EXPECT_EQ(volumeLog.count("enter"), 1);
    EXPECT_EQ(volumeLog.seen.front().otherTag, "opposite");
    car.transform().setPosition({5, 0, 0});
    rt.step(5);
    EXPECT_EQ(volumeLog.count("exit"), 1);
}

// Three overlapping colliders and no Rigidbody among them. The volume does have a Recorder, so the
// silence is not for want of a listener.
TEST_F(PhysicsTest, StaticThingsNeverReportToEachOther) {
    auto& log = box("volume", {0, 0, 0}, {4, 4, 4}, true, "Finished").addComponent<Recorder>();
    box("wall", {0, 0, 0}, {1, 1, 1}, false, "wall");
    box("other", {0, 0, 0}, {2, 2, 2}, true, "failed");
    rt.step(10);
    EXPECT_TRUE(log.seen.empty());
}

// Trigger pairs are made only where someone listens; whoever does hears the whole overlap, even
// when the listener came after the overlap began.
TEST_F(PhysicsTest, TriggerOverlapIsHeardByWhicheverSideListensWhenTheListenerCame) {
    // Who listens, and from when. The Later cases add the Recorder once the overlap is under way
    // and still expect a single enter, then stays and an exit.
    enum class Who { Volume, Car, CarLater, CarChildLater };
    for (Who who : {Who::Volume, Who::Car, Who::CarLater, Who::CarChildLater}) {
        Runtime run;
        Scene& s = run.createScene("physics");
        GameObject& volume = s.createObject("volume");
        volume.setTag("checkpoints");
        auto& box = volume.addComponent<BoxCollider>();
        box.setSize({4, 4, 4});
        box.setTrigger(true);
        GameObject& car = s.createObject("car");
        car.setTag("traffic");
        car.transform().setPosition({-10, 0, 0});
        car.addComponent<Rigidbody>().setKinematic(true);
        auto& ahead = car.addComponent<BoxCollider>();
        ahead.setTrigger(true);
        GameObject& child = s.createObject("lamp");
        child.transform().setParent(&car.transform(), false);
        Recorder* log = nullptr;
        if (who == Who::Volume) log = &volume.addComponent<Recorder>();
        if (who == Who::Car) log = &car.addComponent<Recorder>();
        run.step(3);
        car.transform().setPosition({0, 0, 0});
        run.step(3);
        if (who == Who::CarLater) log = &car.addComponent<Recorder>();
        // The child hears through its own sphere and not through the car's box, so it counts one
        // enter even though two triggers on the body overlap the volume.
        if (who == Who::CarChildLater) {
            // the child's own collider comes with the listener
            log = &child.addComponent<Recorder>();
            child.addComponent<SphereCollider>().setTrigger(true);
        }
        run.step(3);
        car.transform().setPosition({10, 0, 0});
        run.step(3);
        SCOPED_TRACE(static_cast<int>(who));
        ASSERT_TRUE(log);
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_GE(log->count("stay"), 1);
        EXPECT_EQ(log->count("exit"), 1);
        std::string expected = who == Who::Volume ? "traffic" : "checkpoints";
        for (auto& seen : log->seen) EXPECT_EQ(seen.otherTag, expected);
    }
}

TEST_F(PhysicsTest, TriggerCarriedByAKinematicCarHearsBodiesAndVolumesButNeverTheStaticRoad) {
    box("road", {0, -0.5f, 0}, {100, 1, 10}, false, "road");
    box("kerb", {10, 0.2f, 0}, {1, 0.4f, 10}, false, "kerb");
    box("volume", {20, 1, 0}, {2, 2, 2}, true, "checkpoints");
    GameObject& bus = ball({30, 1, 0}, {0, 0, 0}, "Player");
    GameObject& car = scene.createObject("car");
    car.transform().setPosition({0, 0, 0});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>().setSize({2, 1, 4});
    auto& ahead = car.addComponent<BoxCollider>();
    ahead.setTrigger(true);
    // With the car at y = 1 this trigger reaches from -0.5 to 2.5, into the road (top at 0) and
    // the kerb (top at 0.4), while the shell at 0.5 to 1.5 clears both. Their absence from the log
    // therefore comes from the rule that a kinematic body's trigger ignores static solids, not
    // from distance.
    ahead.setSize({3, 3, 6});
    auto& carLog = car.addComponent<Recorder>();
    auto& busLog = bus.addComponent<Recorder>();
    for (float x = 0; x <= 40; x += 0.5f) {
        car.transform().setPosition({x, 1, 0});
        rt.step(1);
    }
    std::set<std::string> heard; // the car's shell and its trigger each hear the volume
    for (auto& s : carLog.seen) heard.insert(s.otherTag);
    // The set takes in collide entries as well as trigger ones, so it also rules out reported
    // solid contacts with the road.
    EXPECT_EQ(heard, (std::set<std::string>{"checkpoints", "Player"}));
    EXPECT_EQ(busLog.count("enter"), 1);
}


TEST_F(PhysicsTest, DynamicBodyRammingAKinematicCarIsReportedToBothAndDoesNotMoveTheCar) {
    GameObject& car = scene.createObject("car");
    car.setTag("traffic");
    car.transform().setPosition({6, 0, 0});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>().setSize({2, 2, 4});
    auto& carLog = car.addComponent<Recorder>();
    GameObject& bus = ball({0, 0, 0}, {10, 0, 0}, "Player");
    bus.getComponent<Rigidbody>()->setMass(12000);
    auto& busLog = bus.addComponent<Recorder>();
    rt.runFor(1.5);
    EXPECT_EQ(carLog.count("collide"), 1);
    EXPECT_EQ(busLog.count("collide"), 1);
    EXPECT_EQ(carLog.seen.front().otherTag, "Player");
    // Compared exactly: nothing the solver works out may be written back to a kinematic body's
    // transform, even when a mass of 12000 hits it.
    EXPECT_EQ(car.transform().position(), Vec3(6, 0, 0)) << "a kinematic body answers only to its transform";
    EXPECT_LT(bus.transform().position().x, 5.0f);
}

} // namespace

TEST_F(PhysicsTest, HooksAreHeardWhetherOverriddenDirectlyOrThroughABaseAndHoweverTheComponentWasMade) {
    box("volume", {0, 0, 0}, {4, 4, 4}, true, "gate");
    GameObject& b = ball({0, 0, 0}, {0, 0, 0});
    auto& registry = ComponentRegistry::instance();
    const ComponentType& registered = registry.add<StayCounter>("PhysicsTestStayCounter");
    const ComponentType& registeredDerived = registry.add<InheritedStayCounter>("PhysicsTestInheritedStayCounter");
    struct Case {
        const char* what;
        StayCounter* counter;
    };
    // All four sit on one ball in one volume, so they should get the same events and differ only
    // in how they were made and where the hook is declared. The casts hold because create() comes
    // from the matching registered type.
    const Case cases[] = {
        {"added directly", &b.addComponent<StayCounter>()},
        {"added, hook from its base", &b.addComponent<InheritedStayCounter>()},
        {"made by the registry", static_cast<StayCounter*>(&b.attach(registered.create()))},
        {"made by the registry, hook from its base", static_cast<StayCounter*>(&b.attach(registeredDerived.create()))},
    };
    rt.step(10);
    for (const Case& c : cases) EXPECT_GT(c.counter->stays, 0) << c.what;
}

TEST_F(PhysicsTest, EventsFollowTheBodyAColliderBelongsToAsBodiesComeAndGoAndObjectsMove) {
    box("volume", {0, 0, 0}, {20, 20, 20}, true, "gate");
    // The two bodies made here get no collider of their own, so whatever stays they hear come
    // through the sensor.
    auto body = [&](const char* name) -> GameObject& {
        GameObject& o = scene.createObject(name);
        o.addComponent<Rigidbody>().setUseGravity(false);
        return o;
    };
    GameObject& first = body("first");
    GameObject& second = body("second");
    auto& firstLog = first.addComponent<StayCounter>();
    auto& secondLog = second.addComponent<StayCounter>();
    GameObject& sensor = scene.createObject("sensor");
    sensor.transform().setParent(&first.transform(), false);
    sensor.addComponent<BoxCollider>().setTrigger(true);
    auto& sensorLog = sensor.addComponent<StayCounter>();
    // each stage: what to do, then which of the three objects hear the sensor's stays
    struct Stage {
        const char* what;
        std::function<void()> act;
        // Expected for the two bodies' objects only; the sensor's own object must hear stays at
        // every stage.
        bool first, second;
    };
    // Null until the third stage adds the body; the fourth disables that same one, so the stages
    // must run in order.
    Rigidbody* own = nullptr;
    // With its own Rigidbody the sensor's collider no longer belongs to the parent's body, so the
    // parent stops hearing it; disabling that body hands the collider back to the body above it,
    // the second.
    const Stage stages[] = {
        {"on the first body", [] {}, true, false},
        {"moved under the second body", [&] { sensor.transform().setParent(&second.transform(), false); }, false, true},
        {"given a body of its own", [&] { own = &sensor.addComponent<Rigidbody>(); own->setUseGravity(false); }, false, false},
        {"its own body disabled", [&] { own->setEnabled(false); }, false, true},
    };
    for (const Stage& stage : stages) {
        stage.act();
        rt.step(1); // a step for any rebuild and enter the change brings
        // Counts so far, as the counters run on through the stages; only a rise over the next five
        // steps shows who hears now.
        int before[3] = {firstLog.stays, secondLog.stays, sensorLog.stays};
        rt.step(5);
        EXPECT_EQ(firstLog.stays > before[0], stage.first) << stage.what;
        EXPECT_EQ(secondLog.stays > before[1], stage.second) << stage.what;
        EXPECT_GT(sensorLog.stays, before[2]) << stage.what;
    }
}

namespace {

// What a log heard from the given step on, as "kind:tag" words; a run of stays reads as one.
std::string heardSince(const std::vector<Seen>& seen, int64_t step) {
    std::string out;
    std::string last;
    for (const Seen& s : seen) {
        if (s.step < step) continue;
        std::string word = s.kind + ":" + s.otherTag;
        // Folds a stay only into the same stay directly before it, so five steps of stays by one
        // tag give "stay:Player", while a stay after an exit or enter is written again.
        if (s.kind == "stay" && word == last) continue;
        last = word;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

} // namespace

// A ball resting in a volume, then something happens between two steps: what each side hears
// from then on. A pair that ends because a side left the world ends without an exit; a collider
// that comes back, or another taking its place in the world, begins a pair of its own.
TEST_F(PhysicsTest, OverlapEventsAfterWhatHappensMidContact) {
    struct Case {
        const char* what;
        std::function<void(Runtime&, GameObject& volume, GameObject& ball, GameObject& spare)> act;
        const char* volumeHears;
        const char* ballHears;
    };
    const Case cases[] = {
        {"nothing", [](Runtime&, GameObject&, GameObject&, GameObject&) {}, "stay:Player", "stay:gate"},
        {"moved out and back before the step",
         [](Runtime&, GameObject&, GameObject& ball, GameObject&) {
             // The world reads positions when it steps, so the trip out and back leaves no trace
             // and the overlap goes on.
             ball.transform().setPosition({20, 0, 0});
             ball.transform().setPosition({0, 0, 0});
         },
         "stay:Player", "stay:gate"},
        {"moved out for one step, then back",
         [](Runtime& rt, GameObject&, GameObject& ball, GameObject&) {
             ball.transform().setPosition({20, 0, 0});
             // This step is what sees the ball outside and gives the exit; the return then counts
             // as a new pair.
             rt.step(1);
             ball.transform().setPosition({0, 0, 0});
         },
         "exit:Player enter:Player stay:Player", "exit:gate enter:gate stay:gate"},
        {"its collider disabled and enabled again before the step",
         [](Runtime&, GameObject&, GameObject& ball, GameObject&) {
             // Unlike a move, switching the collider off takes effect on the pair even when it is
             // back before the step: the old pair goes without an exit and a new one begins with
             // an enter.
             ball.getComponent<SphereCollider>()->setEnabled(false);
             ball.getComponent<SphereCollider>()->setEnabled(true);
         },
         "enter:Player stay:Player", "enter:gate stay:gate"},
        {"the volume disabled",
         [](Runtime&, GameObject& volume, GameObject&, GameObject&) { volume.getComponent<BoxCollider>()->setEnabled(false); },
         "", ""},
        {"the ball destroyed", [](Runtime& rt, GameObject&, GameObject& ball, GameObject&) { rt.destroy(ball); }, "", ""},
        {"the ball's collider gone and another's come in its place",
         [](Runtime&, GameObject&, GameObject& ball, GameObject& spare) {
             // The spare ball sits at the same spot, disabled until now. The volume must greet it
             // as a newcomer and not carry on the old pair under its tag.
             ball.getComponent<SphereCollider>()->setEnabled(false);
             spare.getComponent<SphereCollider>()->setEnabled(true);
         },
         "enter:opposite stay:opposite", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime run;
        Scene& s = run.createScene("physics");
        GameObject& volume = s.createObject("volume");
        volume.setTag("gate");
        auto& box = volume.addComponent<BoxCollider>();
        box.setSize({4, 4, 4});
        box.setTrigger(true);
        auto& volumeLog = volume.addComponent<Recorder>();
        auto makeBall = [&s](const char* tag) -> GameObject& {
            GameObject& o = s.createObject(tag);
            o.setTag(tag);
            o.addComponent<Rigidbody>().setUseGravity(false);
            o.addComponent<SphereCollider>().setRadius(0.5f);
            return o;
        };
        GameObject& ball = makeBall("Player");
        std::vector<Seen> ballSeen; // kept when the ball is destroyed
        ball.addComponent<Recorder>().copy = &ballSeen;
        GameObject& spare = makeBall("opposite");
        // Two enabled balls in one spot would collide and be pushed apart, so only one is in the
        // world at a time.
        spare.getComponent<SphereCollider>()->setEnabled(false);
        run.step(5);
        ASSERT_EQ(volumeLog.count("enter"), 1);
        // The first step still to come: what was heard before the action carries a lower number
        // and is left out.
        int64_t from = PhysicsWorld::of(run).stepCount() + 1;
        c.act(run, volume, ball, spare);
        run.step(5);
        EXPECT_EQ(heardSince(volumeLog.seen, from), c.volumeHears);
        EXPECT_EQ(heardSince(ballSeen, from), c.ballHears);
    }
}

TEST_F(PhysicsTest, BodyLeavingOneVolumeForTheNextInOneStepHearsTheExitFirst) {
    box("first", {0, 0, 0}, {2, 2, 2}, true, "checkpoints");
    box("second", {10, 0, 0}, {2, 2, 2}, true, "gate");
    GameObject& b = ball({0, 0, 0}, {0, 0, 0});
    auto& log = b.addComponent<Recorder>();
    rt.step(3);
    int64_t from = world().stepCount() + 1;
    // One jump of 10 m ends one overlap and starts the other on the same step, so both events fall
    // due together and their order can be seen.
    b.transform().setPosition({10, 0, 0});
    rt.step(2);
    EXPECT_EQ(heardSince(log.seen, from), "exit:checkpoints enter:gate stay:gate");
}

// A body's Bullet shape is the collider's own where the body has one solid collider and nothing
// to gain from a compound (a kinematic car, a ball on its centre of mass); a dynamic body whose
// shape stands above its centre of mass (a bus) keeps the compound that holds it there. Either
// way the surface is where the collider says.
TEST_F(PhysicsTest, BodyShapeIsTheCollidersOwnUnlessItsCentreOfMassNeedsACompound) {
    struct Case {
        const char* what;
        bool kinematic;
        Vec3 centerOfMass;
        Vec3 boxCenter;
        bool compound;
    };
    const Case cases[] = {
        {"kinematic car, box above its origin", true, {0, 0, 0}, {0, 0.85f, 0}, false},
        {"kinematic car, centre of mass set anyway", true, {0, 0.3f, 0}, {0, 0.85f, 0}, false},
        {"dynamic crate, box on its centre of mass", false, {0, 0.85f, 0}, {0, 0.85f, 0}, false},
        {"dynamic bus, centre of mass below its box", false, {0, 0.6f, 0}, {0, 1.45f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime run;
        Scene& s = run.createScene("physics");
        GameObject& o = s.createObject("body");
        o.setTag("traffic");
        o.transform().setPosition({0, 2, 0});
        o.transform().setEulerAngles({0, 90, 0});
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setKinematic(c.kinematic);
        rb.setCenterOfMass(c.centerOfMass);
        auto& shell = o.addComponent<BoxCollider>();
        shell.setSize({1.9f, 1.5f, 4.2f});
        shell.setCenter(c.boxCenter);
        PhysicsWorld& w = PhysicsWorld::of(run);
        // Brings the world up to date without stepping it, so body() can be asked for before
        // anything has moved.
        w.flush();
        btRigidBody* body = rb.body();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->getCollisionShape()->isCompound(), c.compound);
        if (!c.kinematic) {
            // For the bus this is 2 + 0.6 = 2.6. A dynamic body turns about this point, so
            // Bullet's origin for it must sit on the centre of mass; the kinematic cases are not
            // held to that.
            EXPECT_NEAR(body->getCenterOfMassPosition().y(), 2 + c.centerOfMass.y, 1e-4);
        }
        // the roof, and a side turned with the body (its 4.2 m length now along X)
        auto roof = w.raycast({0, 10, 0}, {0, -1, 0}, 20);
        ASSERT_TRUE(roof);
        // Half the box's height of 1.5 is the 0.75: for the bus the roof is at 2 + 1.45 + 0.75 =
        // 4.2.
        EXPECT_NEAR(roof->point.y, 2 + c.boxCenter.y + 0.75f, 1e-3);
        auto side = w.raycast({10, 2 + c.boxCenter.y, 0}, {-1, 0, 0}, 20);
        ASSERT_TRUE(side);
        // Half the length of 4.2; unturned it would be half the width, 0.95.
        EXPECT_NEAR(side->point.x, 2.1f, 1e-3);
        EXPECT_EQ(side->collider, &shell);
        // moved by its transform, the shape goes with it
        o.transform().setPosition({0, 5, 0});
        run.step(2); // a physics step (50 a second) falls in one of two frames
        roof = w.raycast({0, 10, 0}, {0, -1, 0}, 20);
        ASSERT_TRUE(roof);
        EXPECT_NEAR(roof->point.y, 5 + c.boxCenter.y + 0.75f, 1e-3);
        EXPECT_NEAR(o.transform().position().y, 5, 1e-4) << "the object stays where it was put";
    }
}

// Path-driven cars and the static town never make a broadphase pair, so the narrowphase never
// sees them; a car and a dynamic body do.
TEST_F(PhysicsTest, KinematicCarMakesNoPairWithTheStaticTownButOneWithADynamicBody) {
    box("road", {0, -0.5f, 0}, {100, 1, 10}, false, "road");
    box("kerb", {0, 0.1f, 4.5f}, {100, 0.2f, 1}, false, "kerb");
    GameObject& car = scene.createObject("car");
    // Placed so that the boxes do meet: the car's underside is at y = 0, the road's top, and its
    // side reaches z = 5.5, over a kerb that spans 4 to 5. A count of 0 therefore comes from
    // filtering, not from distance.
    car.transform().setPosition({-20, 0.75f, 3.5f});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
    GameObject& b = ball({20, 0.75f, 3.5f}, {0, 0, 0});
    btOverlappingPairCache* pairs = world().bullet().getBroadphase()->getOverlappingPairCache();
    auto pairsWithCar = [&] {
        btCollisionObject* carBody = car.getComponent<Rigidbody>()->body();
        int n = 0;
        for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = pairs->getOverlappingPairArray()[i];
            // Bullet keeps the collision object in a proxy's client pointer. A pair counts once
            // whichever side the car is on.
            n += p.m_pProxy0->m_clientObject == carBody || p.m_pProxy1->m_clientObject == carBody;
        }
        return n;
    };
    int most = 0;
    for (float x = -20; x <= 0; x += 0.5f) {
        car.transform().setPosition({x, 0.75f, 3.5f});
        rt.step(1);
        most = std::max(most, pairsWithCar());
    }
    EXPECT_EQ(most, 0) << "the car drove over the road and along the kerb";
    car.transform().setPosition({20, 0.75f, 3.5f});
    rt.step(1);
    // The same count now finds one, which shows that it can see the car's pairs and that the 0
    // above means something.
    EXPECT_EQ(pairsWithCar(), 1) << "the ball standing where the car came";
    EXPECT_TRUE(b.getComponent<Rigidbody>()->body());
}
