#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "game/town/TownBuilder.h"

namespace game::test {

// A runtime holding one town built from the default description after `configure` changed it.
struct TownFixture {
    explicit TownFixture(const std::function<void(TownBuilder&)>& configure = {});

    engine::Runtime rt;
    engine::GameObject* root = nullptr;
    TownBuilder* town = nullptr;
};

// What a town looks like and where it is solid, folded into one number, with the object count.
struct Fingerprint {
    std::size_t objects = 0;
    std::size_t shapes = 0;
    std::size_t colliders = 0;
    uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
};
Fingerprint fingerprint(const engine::GameObject& root);

// Names of the objects whose solid collider the ray meets first, or "" when it meets none.
std::string firstHit(engine::Runtime& rt, const engine::Vec3& from, const engine::Vec3& to);

} // namespace game::test
