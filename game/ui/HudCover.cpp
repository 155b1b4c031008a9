#include "game/ui/HudCover.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace game {

namespace {
// The covers shown now: one that goes hands the HUD it hid to another that still hides it (the
// racing result panel gives way to the complete panel, the complete panel lies under the doubling
// offer), so the HUD comes back only when the last of them has gone.
std::vector<engine::Ref<HudCover>>& shownCovers() {
    static std::vector<engine::Ref<HudCover>> covers;
    return covers;
}
} // namespace

void HudCover::onEnable() {
    shownCovers().push_back(engine::Ref<HudCover>(this));
    for (auto& object : hides)
        if (object && object->activeSelf()) {
            object->setActive(false);
            hidden_.push_back(object);
        }
}

void HudCover::onDisable() {
    auto& covers = shownCovers();
    std::erase_if(covers, [this](const engine::Ref<HudCover>& c) { return !c || c.get() == this; });
    std::vector<engine::Ref<engine::GameObject>> back;
    for (auto& object : hidden_) {
        if (!object) continue;
        auto keeper = std::find_if(covers.begin(), covers.end(), [&](const engine::Ref<HudCover>& c) {
            return std::find(c->hides.begin(), c->hides.end(), object) != c->hides.end();
        });
        if (keeper != covers.end())
            (*keeper)->hidden_.push_back(object);
        else
            back.push_back(object);
    }
    hidden_.clear();
    // Shown again at the start of the next frame, not inside this call: a cover is also disabled
    // while its scene is being unloaded, and nothing may wake then.
    engine::Ref<HudCover> self(this);
    gameObject().runtime().post([self, back = std::move(back)] {
        if (!self) return;
        for (const auto& object : back) {
            if (!object || object->destroyPending()) continue;
            if (self->isActiveAndEnabled())
                self->hidden_.push_back(object);
            else
                object->setActive(true);
        }
    });
}

void HudCover::reflect(engine::Reflector<HudCover>& r) { r.field("hides", &HudCover::hides); }

} // namespace game
