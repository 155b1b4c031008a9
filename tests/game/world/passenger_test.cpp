/*
 * Plays a passenger boarding a standing bus, and one getting off it, in a small scene built in
 * code. SetUp puts the bus, its door point and the trigger volume in place; passenger() then
 * builds an inactive passenger with a two-point path for one of the two walks. A test switches the
 * passenger on, steps the simulation and follows it through the animator's state, the path
 * follower and the transforms. The bus has to exist first, since a dropped passenger is placed at
 * the door's position.
 */
#include "world_rig.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/vehicle/path_follower.h"
#include "game/world/PassangerMove.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

using engine::Vec3;

// A bus standing still with its door point and boarding volume, and one passenger at a stop who
// walks from the pavement to the door.
class PassengerTest : public WorldTest {
protected:
    PlayerController* bus = nullptr;
    engine::GameObject* door = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        auto& b = mover("bus", "Player", {0, 0, 0}, {2.5f, 3, 11});
        bus = &b.addComponent<PlayerController>();
        door = &scene.createObject("door");
        // With the bus unturned at the origin, this local offset is also the world position (2, 0,
        // 4), within the footprint of the boarding volume.
        door->transform().setParent(&b.transform(), false);
        door->transform().setLocalPosition({2, 0, 4});
        door->transform().setLocalEulerAngles({0, 270, 0});
        bus->enterPosition = &door->transform();
        auto& boarding = mover("boarding", "enterPassanger", {2, 1, 4}, {1.5f, 2, 2});
        boarding.getComponent<engine::BoxCollider>()->setTrigger(true);
        registry->playerController = bus;
        rt.step(2);
    }

    // Plain pointers to objects the scene holds, so a test can still read them once the passenger
    // has been switched off.
    struct Passenger {
        engine::GameObject* root = nullptr;
        PassangerMove* move = nullptr;
        engine::Animator* animator = nullptr;
        engine::PathFollower* path = nullptr;
        engine::Transform* end = nullptr;
    };

    // `at` is the pavement end of the walk: where a pick-up starts and where a drop is heading.
    Passenger passenger(bool drop, Vec3 at) {
        Passenger p;
        auto& stop = scene.createObject("stop");
        auto& wp = scene.createObject("wp0");
        wp.transform().setParent(&stop.transform(), false);
        wp.transform().setPosition(at);
        auto& end = scene.createObject("end");
        end.transform().setParent(&stop.transform(), false);
        // Starts well away from the door and turned 45°, so the tests can tell that the
        // passenger's own code moved it there. For a pick-up from z = -6 it stands at z = 24, 20 m
        // beyond the door.
        end.transform().setPosition(at + Vec3(0, 0, 30));
        end.transform().setEulerAngles({0, 45, 0});
        p.end = &end.transform();
        auto& o = scene.createObject("passenger");
        // Stays inactive until every component and field is set, so the test's setActive(true)
        // starts a complete passenger.
        o.setActive(false);
        o.transform().setPosition(drop ? door->transform().position() : at);
        p.root = &o;
        p.path = &o.addComponent<engine::PathFollower>();
        // a pick-up walks from the pavement to the door point, a drop from the door point away
        if (drop) p.path->points = {&end, &wp};
        else p.path->points = {&wp, &end};
        p.path->speed = 3;
        // Off from the start, so a path found enabled later was switched on by the passenger's
        // code.
        p.path->setEnabled(false);
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.setKinematic(true);
        rb.setUseGravity(false);
        o.addComponent<engine::CapsuleCollider>();
        auto& sphere = o.addComponent<engine::SphereCollider>();
        sphere.setTrigger(true);
        p.animator = &o.addComponent<engine::Animator>();
        std::string error;
        p.animator->controller = engine::loadAnimatorController(COACHLINE_SOURCE_DIR "/assets/anim/passenger.json", error);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(p.animator->controller) << error;
        p.move = &o.addComponent<PassangerMove>();
        p.move->endPosition = p.end;
        p.move->Passanger = &o;
        p.move->animator = p.animator;
        p.move->isDropPassanger = drop;
        return p;
    }
};

TEST_F(PassengerTest, APickedUpPassengerWalksToTheDoorAndClimbsIn) {
    Passenger p = passenger(false, {2, 0, -6});
    p.root->setActive(true);
    rt.step(1);
    EXPECT_NEAR(glm::distance(p.end->position(), door->transform().position()), 0, 1e-4f) << "the walk ends at the door";
    EXPECT_NEAR(glm::distance(p.end->eulerAngles(), Vec3(0, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(p.move->saveRotation, Vec3(0, 270, 0)), 0, 1e-3f) << "turns the way the door faces";
    EXPECT_EQ(p.animator->currentState(), "walking");
    EXPECT_TRUE(p.path->enabled() && !p.path->paused());

    // Six steps are 0.1 s. The 10 m to the door take about 3.3 s at 3 m/s, so the 10 s limit only
    // ends a walk that never reaches the climb.
    float walked = 0;
    while (p.animator->currentState() == "walking" && walked < 10) {
        rt.step(6);
        walked += 0.1f;
    }
    ASSERT_EQ(p.animator->currentState(), "climbUp") << "reaching the boarding volume starts the climb";
    EXPECT_LT(glm::distance(p.root->transform().position(), door->transform().position()), 3.0f);
    EXPECT_TRUE(p.root->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(p.root->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(p.path->paused()) << "the climb, not the path, moves the body now";
    rt.runFor(0.3);
    EXPECT_NEAR(p.root->transform().localEulerAngles().y, 270, 0.5f);
    rt.runFor(1.0);
    EXPECT_FALSE(p.root->activeSelf()) << "the climb's end takes the passenger off the stop";
}

TEST_F(PassengerTest, ADroppedPassengerClimbsDownWaitsAndWalksAwayWithoutBoarding) {
    Passenger p = passenger(true, {2, 0, -20}); // placed on the door, inside the boarding volume
    p.root->setActive(true);
    rt.step(1);
    EXPECT_EQ(p.animator->currentState(), "climbDown");
    EXPECT_TRUE(p.root->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(p.root->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_NEAR(glm::distance(p.end->position(), door->transform().position()), 0, 1e-4f);
    EXPECT_FALSE(p.path->enabled());
    // With the single step above this makes about 1.42 s, just short of the 1.5 s wait; the next
    // 0.2 s go past it.
    rt.runFor(1.4);
    EXPECT_NE(p.animator->currentState(), "walking");
    EXPECT_FALSE(p.path->enabled()) << "waits 1.5 s before walking";
    rt.runFor(0.2);
    EXPECT_EQ(p.animator->currentState(), "walking");
    EXPECT_TRUE(p.path->enabled());
    Vec3 before = p.root->transform().position();
    rt.runFor(1);
    EXPECT_GT(glm::distance(p.root->transform().position(), before), 2.0f);
    EXPECT_EQ(p.animator->currentState(), "walking") << "touching the boarding volume does not board a drop";
    EXPECT_TRUE(p.root->activeSelf());

    // enabled again: the drop runs again and 1.5 s later the walk starts over from its first point
    float far = p.path->distanceTravelled();
    p.root->setActive(false);
    p.root->setActive(true);
    rt.runFor(1.55);
    // By now the first walk has covered a little over 3 m. A restarted one has had only about 0.05
    // s, some 0.15 m, while a path that merely carried on would read at least `far`.
    EXPECT_LT(p.path->distanceTravelled(), far - 2.0f);
}

} // namespace
} // namespace game::testing
