#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class Runtime;

// Markers for the renderer's debug view (the game has no scene editor to show them in): solid
// spheres at the places of the components that asked for one, while those stay enabled. The view
// is off until something (the window's F3 key) turns it on.
class Gizmos {
public:
    struct Sphere {
        Vec3 center;
        float radius = 0;
        Color color;
    };

    static Gizmos& of(Runtime& runtime);

    // A sphere at `owner`'s object, until hide(owner) or the owner is gone.
    void show(const Component& owner, float radius, Color color);
    void hide(const Component& owner);
    // Every marker shown, where its owner is now.
    void spheres(std::vector<Sphere>& out) const;

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    struct Entry {
        Ref<const Component> owner;
        float radius;
        Color color;
    };
    mutable std::vector<Entry> entries_;
    bool visible_ = false;
};

} // namespace engine
