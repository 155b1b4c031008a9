#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/graphics/mesh.h"
#include "engine/platform/material.h"

namespace engine {

// A primitive mesh drawn flat-shaded in one colour: its material's "_Color" (and "_Emission", a
// float) when it has a material, else its own colour. Its transform's scale sizes it.
// A static shape (buildings, roads) must not move while enabled, or must report the move through
// GraphicsWorld::staticShapesChanged(): the renderer batches static shapes once.
class Shape : public Component {
public:
    MeshKind mesh = MeshKind::Box;
    std::shared_ptr<Material> material;
    Color color{0.8f, 0.8f, 0.8f, 1};
    // 0 lit only by lights, 1 shows its colour in the dark (lamps, lit windows).
    float emission = 0;
    // Read when the shape is enabled; setStatic changes it on a live shape too.
    bool isStatic = false;
    // Drawn only by top-down map views (orthographic cameras): the route on the minimap. Such a
    // shape is always drawn as a moving one, never baked with the static town.
    bool mapOnly = false;
    void setStatic(bool value);

    static void reflect(Reflector<Shape>& r);

    // What is drawn: the material's values when there is one, else the shape's own.
    Color drawColor() const { return material ? material->color() : color; }
    float drawEmission() const { return material && material->hasFloat("_Emission") ? material->getFloat("_Emission") : emission; }

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
