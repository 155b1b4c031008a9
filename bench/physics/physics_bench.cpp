#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/path_follower.h"
#include "engine/vehicle/vehicle_controller.h"

using namespace engine;

namespace {

// A bus circling on a flat town floor among 50 kinematic traffic cars looping their own routes,
// each with a solid body and a trigger volume ahead of it.
struct Town {
    Runtime rt;
    Scene& scene = rt.createScene("town");
    VehicleController* bus = nullptr;

    Town() {
        rt.time().setFixedDeltaTime(1.0 / 60.0); // one physics step per frame, to compare like with like
        GameObject& ground = scene.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});

        GameObject& b = scene.createObject("bus");
        b.setTag("Player");
        b.transform().setPosition({0, 1, 0});
        auto& rb = b.addComponent<Rigidbody>();
        rb.setMass(12000);
        rb.setCenterOfMass({0, 0.6f, 0});
        auto& body = b.addComponent<BoxCollider>();
        body.setSize({2.5f, 2.6f, 11.5f});
        body.setCenter({0, 1.6f, 0});
        bus = &b.addComponent<VehicleController>();
        for (float z : {3.9f, -3.9f})
            for (float x : {-1.1f, 1.1f}) {
                GameObject& w = scene.createObject("wheel");
                w.transform().setParent(&b.transform(), false);
                w.transform().setLocalPosition({x, 0.3f, z});
                bus->wheels.emplace_back(&w);
            }
        bus->setEnabled(false);
        bus->setEnabled(true);

        for (int i = 0; i < 50; ++i) {
            GameObject& car = scene.createObject("car");
            car.setTag("traffic");
            car.setActive(false);
            auto& crb = car.addComponent<Rigidbody>();
            crb.setMass(1200);
            crb.setKinematic(true);
            auto& shell = car.addComponent<BoxCollider>();
            shell.setSize({1.8f, 1.4f, 4.2f});
            shell.setCenter({0, 0.7f, 0});
            GameObject& volume = scene.createObject("volume");
            volume.setTag("traffic");
            volume.transform().setParent(&car.transform(), false);
            auto& trigger = volume.addComponent<BoxCollider>();
            trigger.setTrigger(true);
            trigger.setSize({2.5f, 1.5f, 6});
            trigger.setCenter({0, 1.2f, 5});
            auto& path = car.addComponent<PathFollower>();
            float cx = float(i % 10) * 60 - 270, cz = float(i / 10) * 60 - 120;
            path.positions = {{cx, 0, cz}, {cx + 40, 0, cz}, {cx + 40, 0, cz + 40}, {cx, 0, cz + 40}};
            path.loop = true;
            path.speed = 8 + float(i % 5);
            car.setActive(true);
        }
        bus->setInputs(0.4f, 0.6f, 0);
        rt.runFor(3);
    }
};

// Whole frames; `bullet_us` is the part of each frame spent inside Bullet's own step, timed in the
// same frames, so the two compare under the same machine load.
void BM_RuntimeFrame(benchmark::State& state) {
    Town town;
    PhysicsWorld& world = PhysicsWorld::of(town.rt);
    double bulletBefore = world.bulletSeconds();
    int64_t frames = 0;
    for (auto _ : state) {
        town.rt.step(1);
        ++frames;
    }
    state.counters["bullet_us"] = (world.bulletSeconds() - bulletBefore) * 1e6 / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

// The same world stepped by Bullet alone, its kinematic bodies and triggers moved along the poses
// the runtime gave them (recorded beforehand): the least any program driving this world must do.
void BM_BareBulletStep(benchmark::State& state) {
    Town town;
    PhysicsWorld& world = PhysicsWorld::of(town.rt);
    btDiscreteDynamicsWorld& bullet = world.bullet();
    std::vector<btCollisionObject*> moving;
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
        btCollisionObject* o = bullet.getCollisionObjectArray()[i];
        if (o->isKinematicObject() || (!o->hasContactResponse() && !btRigidBody::upcast(o))) moving.push_back(o);
    }
    constexpr int kFrames = 1800; // 30 s: the jump back to the first pose is rare
    std::vector<std::vector<btTransform>> poses(kFrames);
    for (auto& frame : poses) {
        town.rt.step(1);
        for (auto* o : moving) frame.push_back(o->getWorldTransform());
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& frame = poses[k++ % kFrames];
        for (size_t i = 0; i < moving.size(); ++i) moving[i]->setWorldTransform(frame[i]);
        world.stepBulletOnly(1.0 / 60.0);
    }
    state.counters["moved"] = double(moving.size());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
