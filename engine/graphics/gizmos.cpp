/*
 * Keeps at most one marker per component and turns the markers into spheres on request, reading
 * each owner's position at that moment.
 */
#include "engine/graphics/gizmos.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

Gizmos& Gizmos::of(Runtime& runtime) { return runtime.service<Gizmos>(); }

void Gizmos::show(const Component& owner, float radius, Color color) {
    // Dropping the old entry first makes a second call replace the radius and colour.
    hide(owner);
    entries_.push_back({Ref<const Component>(&owner), radius, color});
}

void Gizmos::hide(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return !e.owner || e.owner.get() == &owner; });
}

void Gizmos::spheres(std::vector<Sphere>& out) const {
    // Must come before the loop, which dereferences every owner.
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    for (const Entry& e : entries_) {
        Color c = e.color;
        c.a = std::clamp(c.a, 0.0f, 1.0f);
        out.push_back({e.owner->transform().position(), e.radius, c});
    }
}

} // namespace engine
