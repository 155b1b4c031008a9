#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class GameObject;

// Fades, locks or lets clicks through a whole subtree. Alpha multiplies with the groups above
// unless this group ignores them; so do interactable and blocksRaycasts (any false wins).
class UiGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool b) { blocksRaycasts_ = b; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool i) { ignoreParentGroups_ = i; }

    // What the enabled groups on `object` and above it add up to.
    static float effectiveAlpha(const GameObject& object);
    static bool effectiveInteractable(const GameObject& object);
    static bool effectiveBlocksRaycasts(const GameObject& object);

    static void reflect(Reflector<UiGroup>& r);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
