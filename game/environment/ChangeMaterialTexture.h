#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/material.h"

namespace game {

// Shared materials and their day and night variants, one per bus colour id.
struct MaterialChanged {
    std::vector<std::shared_ptr<engine::Material>> MainMaterials;
    std::vector<std::shared_ptr<engine::Material>> dayreplaceMaterials;
    std::vector<std::shared_ptr<engine::Material>> nightreplaceMaterials;

    static void reflect(engine::RecordReflector<MaterialChanged>& r);
};

// Dresses shared materials (the buses' paint) in the variant for the chosen colour and the time of
// day. The materials are shared, so every object drawn with them changes, for the rest of the run.
class ChangeMaterialTexture : public engine::Component {
public:
    std::vector<MaterialChanged> changeMaterial;

    void onEnable() override;

    static void reflect(engine::Reflector<ChangeMaterialTexture>& r);
};

} // namespace game
