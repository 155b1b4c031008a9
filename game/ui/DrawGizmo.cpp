/*
 * Hands this component's size and colour to the debug gizmos when enabled, and withdraws the
 * marker by the same component when disabled.
 */
#include "game/ui/DrawGizmo.h"

#include "engine/core/game_object.h"
#include "engine/graphics/gizmos.h"

namespace game {

void DrawGizmo::onEnable() { engine::Gizmos::of(gameObject().runtime()).show(*this, size, color); }

void DrawGizmo::onDisable() { engine::Gizmos::of(gameObject().runtime()).hide(*this); }

void DrawGizmo::reflect(engine::Reflector<DrawGizmo>& r) {
    r.field("size", &DrawGizmo::size).field("color", &DrawGizmo::color);
}

} // namespace game
