/*
 * Registers the physics and vehicle components, then looks them up by the type, field and method
 * names that scene data uses. Lookups go through the shared ComponentRegistry, so registration has
 * to come first. A renamed or dropped entry shows up here as a null result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/reflect.h"
#include "engine/physics/physics_components.h"
#include "engine/vehicle/vehicle_components.h"

using namespace engine;

namespace {

TEST(Registration, PhysicsAndVehicleComponentsAreKnownByTheirSceneNamesWithTheirFields) {
    registerPhysicsComponents();
    registerVehicleComponents();
    struct Case {
        const char* type;
        const char* field;
    };
    const Case cases[] = {
        {"Rigidbody", "isKinematic"},   {"Rigidbody", "mass"},          {"BoxCollider", "size"},
        {"BoxCollider", "isTrigger"},   {"SphereCollider", "radius"},   {"CapsuleCollider", "height"},
        {"VehicleController", "wheels"}, {"ChaseCamera", "followDistance"}, {"ChaseCamera", "verticalOffset"},
        {"PathFollower", "points"},     {"PathFollower", "loop"},
    };
    for (const Case& c : cases) {
        const ComponentType* type = ComponentRegistry::instance().find(std::string(c.type));
        // Stops the test on an unknown type, because the next checks dereference the pointer.
        ASSERT_NE(type, nullptr) << c.type;
        ASSERT_TRUE(type->create) << c.type;
        EXPECT_NE(type->field(c.field), nullptr) << c.type << "." << c.field;
    }
    // The loop above has already asserted that this type exists, so the pointer can be used
    // without another check.
    const ComponentType* follower = ComponentRegistry::instance().find(std::string("PathFollower"));
    EXPECT_NE(follower->method("Pause"), nullptr);
    EXPECT_NE(follower->method("Resume"), nullptr);
}

} // namespace
