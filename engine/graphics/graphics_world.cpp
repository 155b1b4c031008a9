/*
 * Keeps the lists of components to draw and picks the main camera and the sun from them by
 * scanning. A shape goes into the static or the dynamic list when it is added, and staticVersion_
 * rises whenever the static list gains or loses one.
 */
#include "engine/graphics/graphics_world.h"

#include <atomic>

#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/shape.h"

namespace engine {

GraphicsWorld::GraphicsWorld() {
    // Atomic, so worlds made on different threads still get distinct ids.
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

GraphicsWorld& GraphicsWorld::of(Runtime& runtime) { return runtime.service<GraphicsWorld>(); }

Camera* GraphicsWorld::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        bool onMap = false;
        for (Minimap* m : minimaps_)
            if (m->camera.get() == c) onMap = true;
        if (onMap) continue;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

Light* GraphicsWorld::sun() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void GraphicsWorld::add(Shape& s) {
    // A map-only shape counts as dynamic even when marked static.
    if (s.isStatic && !s.mapOnly) {
        staticShapes_.push_back(&s);
        ++staticVersion_;
    } else {
        dynamicShapes_.push_back(&s);
    }
}

void GraphicsWorld::remove(Shape& s) {
    // Both lists are searched, since the flags may have changed since the shape was added; the
    // size shows whether the static one lost it.
    size_t before = staticShapes_.size();
    erase(staticShapes_, &s);
    if (staticShapes_.size() != before) ++staticVersion_;
    erase(dynamicShapes_, &s);
}

} // namespace engine
