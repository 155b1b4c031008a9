/*
 * On enabling, picks one replacement per entry from the global day/night setting and colour id,
 * and copies its properties into that entry's main materials. Entries are handled independently,
 * so one with no usable variant is logged and the rest are still painted.
 */
#include "game/environment/ChangeMaterialTexture.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"

namespace game {

void MaterialChanged::reflect(engine::RecordReflector<MaterialChanged>& r) {
    r.member<&MaterialChanged::MainMaterials>("MainMaterials")
        .member<&MaterialChanged::dayreplaceMaterials>("dayreplaceMaterials")
        .member<&MaterialChanged::nightreplaceMaterials>("nightreplaceMaterials");
}

void ChangeMaterialTexture::onEnable() {
    // Any value other than kDayEnvironment selects the night list.
    bool day = constant::additiveSceneDayNightIndex == kDayEnvironment;
    int colour = constant::selectedtexurecolor;
    for (size_t i = 0; i < changeMaterial.size(); ++i) {
        const MaterialChanged& entry = changeMaterial[i];
        const auto& variants = day ? entry.dayreplaceMaterials : entry.nightreplaceMaterials;
        // The range is tested before the element is read. With three variants, colours 0 to 2 pass
        // if their pointer is set, while -1 and 3 are skipped.
        if (colour < 0 || colour >= static_cast<int>(variants.size()) || !variants[static_cast<size_t>(colour)]) {
            // a scene without a variant for this colour keeps its paint rather than failing the load
            engine::Console::log("ChangeMaterialTexture on " + gameObject().name() + ": entry " + std::to_string(i) +
                                 " has no " + (day ? "day" : "night") + " material for colour " + std::to_string(colour));
            continue;
        }
        const engine::Material& replacement = *variants[static_cast<size_t>(colour)];
        // The copy goes into the existing material objects, so whatever already points to them
        // needs no new reference.
        for (const auto& material : entry.MainMaterials)
            if (material) material->copyPropertiesFrom(replacement);
    }
}

void ChangeMaterialTexture::reflect(engine::Reflector<ChangeMaterialTexture>& r) {
    r.field("changeMaterial", &ChangeMaterialTexture::changeMaterial);
}

} // namespace game
