/*
 * Checks that scene files can rely on the component registry and that the graphics world files
 * shapes under the right list. The first test registers the graphics classes, then looks each
 * listed one up by name, checks that it can be created and resolves its field names. The second
 * works on a live object and watches a shape pass between the world's static and dynamic lists as
 * its flag and its object's active state change.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/shape.h"

namespace engine {
namespace {

TEST(GraphicsComponents, SceneFilesNameEveryClassAndItsFields) {
    registerGraphicsComponents();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "clearFlags", "backgroundColor", "depth", "rect", "orthographic", "orthographicSize"}},
        {"Shape", {"mesh", "material", "color", "emission", "static"}},
        {"Light", {"type", "color", "intensity", "range", "spotAngle"}},
        {"SpriteRenderer", {"sprite", "color", "size", "billboard"}},
        {"Minimap", {"camera", "border"}},
        {"SceneLighting", {"skybox", "ambientColor"}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = ComponentRegistry::instance().find(c.type);
        // A missing class ends the test here, so the unchecked find calls after the loop are
        // reached only with the listed classes registered.
        ASSERT_TRUE(type) << c.type;
        ASSERT_TRUE(type->create) << c.type;
        for (const char* f : c.fields) EXPECT_TRUE(type->field(f)) << c.type << "." << f;
    }
    EXPECT_EQ(ComponentRegistry::instance().find("Shape")->field("material")->type->assetKind, "material");
    EXPECT_EQ(ComponentRegistry::instance().find("SpriteRenderer")->field("sprite")->type->assetKind, "sprite");
    EXPECT_EQ(ComponentRegistry::instance().find("SceneLighting")->field("skybox")->type->assetKind, "material");
}

TEST(GraphicsComponents, AShapeMadeStaticWhileInactiveWaitsUntilItIsActive) {
    Runtime rt;
    GameObject& o = rt.createScene("test").createObject("Kerb");
    o.setActive(false);
    Shape& s = o.addComponent<Shape>();
    s.setStatic(true);
    GraphicsWorld& world = GraphicsWorld::of(rt);
    EXPECT_TRUE(world.staticShapes().empty());
    o.setActive(true);
    EXPECT_EQ(world.staticShapes().size(), 1u);
    s.setStatic(false);
    EXPECT_TRUE(world.staticShapes().empty());
    // Clearing the flag moves the shape to the other list instead of dropping it from the world.
    EXPECT_EQ(world.dynamicShapes().size(), 1u);
}

} // namespace
} // namespace engine
