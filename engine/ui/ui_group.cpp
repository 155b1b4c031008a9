/*
 * Combines the settings of the groups on an object and its ancestors into one effective value. The
 * three queries share one upward walk and differ in what they gather and when they stop.
 */
#include "engine/ui/ui_group.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents; stops early when
// `visit` returns false.
template <class F>
void forEachGroup(const GameObject& object, F visit) {
    for (const GameObject* o = &object; o; o = o->parentObject())
        for (UiGroup* g : o->getComponents<UiGroup>()) {
            // A disabled group is skipped entirely, so its ignoreParentGroups has no effect
            // either.
            if (!g->enabled()) continue;
            // The group is visited before its ignore flag is tested, so it still counts itself.
            if (!visit(*g) || g->ignoreParentGroups()) return;
        }
}
} // namespace

float UiGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1;
    forEachGroup(object, [&](const UiGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool UiGroup::effectiveInteractable(const GameObject& object) {
    bool result = true;
    // The assignment is also the return value: the first false stops the walk and remains the
    // result.
    forEachGroup(object, [&](const UiGroup& g) { return result = g.interactable(); });
    return result;
}

bool UiGroup::effectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    forEachGroup(object, [&](const UiGroup& g) { return result = g.blocksRaycasts(); });
    return result;
}

void UiGroup::reflect(Reflector<UiGroup>& r) {
    r.field("alpha", &UiGroup::alpha_)
        .field("interactable", &UiGroup::interactable_)
        .field("blocksRaycasts", &UiGroup::blocksRaycasts_)
        .field("ignoreParentGroups", &UiGroup::ignoreParentGroups_)
        .method("SetAlpha", &UiGroup::setAlpha)
        .method("SetInteractable", &UiGroup::setInteractable)
        .method("SetBlocksRaycasts", &UiGroup::setBlocksRaycasts);
}

} // namespace engine
