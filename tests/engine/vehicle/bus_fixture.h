/*
 * Builds a ready-to-drive bus scene in its constructor, so a test only has to declare a BusWorld
 * and step its runtime. The ground comes first, then an optional trigger volume, then the bus with
 * its body, controller and wheels. The bus and vehicle pointers refer to objects living in the
 * scene, so they are good only as long as the BusWorld is.
 */
#pragma once

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"

namespace coachline_test {

// A 12 t bus on six wheels standing on a wide flat road.
struct BusWorld {
    engine::Runtime rt;
    // Initialised from rt, so it must stay declared after it.
    engine::Scene& scene = rt.createScene("road");
    engine::GameObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;

    explicit BusWorld(bool triggerSlab = false) {
        using namespace engine;
        GameObject& ground = scene.createObject("ground");
        // The box is 1 high and centred at -0.5, which puts the road surface at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 2000});
        if (triggerSlab) {
            GameObject& slab = scene.createObject("slab");
            slab.setTag("SeatBeltCheck");
            slab.transform().setPosition({0, 0.5f, 0});
            auto& c = slab.addComponent<BoxCollider>();
            c.setSize({20, 1.0f, 40});
            c.setTrigger(true);
        }
        bus = &scene.createObject("bus");
        bus->setTag("Player");
        bus->transform().setPosition({0, 1.0f, 0});
        auto& rb = bus->addComponent<Rigidbody>();
        rb.setMass(12000);
        rb.setCenterOfMass({0, 0.6f, 0});
        auto& body = bus->addComponent<BoxCollider>();
        body.setSize({2.5f, 2.6f, 11.5f});
        // Spans 0.3 to 2.9 above the bus origin, leaving the underside clear of the road.
        body.setCenter({0, 1.6f, 0});
        vehicle = &bus->addComponent<VehicleController>();
        // One axle in front and two behind; two sides each give the six wheels.
        const float zs[] = {3.9f, -2.6f, -3.9f};
        for (float z : zs)
            for (float x : {-1.1f, 1.1f}) {
                GameObject& w = scene.createObject("wheel");
                w.transform().setParent(&bus->transform(), false);
                w.transform().setLocalPosition({x, 0.3f, z});
                vehicle->wheels.emplace_back(&w);
            }
        // wheels are read when the controller is enabled
        vehicle->setEnabled(false);
        vehicle->setEnabled(true);
    }
};

} // namespace coachline_test
