#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_io/scene_build.h"
#include "engine/scene_io/scene_problems.h"

namespace engine::sceneio {

// The ids of one build. Ids inside a prefab instance are namespaced by the instance's id
// ("pp1/fill"), so references written inside a prefab stay inside its instance.
class SceneIds {
public:
    explicit SceneIds(Problems& problems) : problems_(problems) {}

    static std::string qualify(const std::string& ns, std::string_view id);

    // The id written in `j` ("id"), checked; empty when none (or bad, after reporting).
    std::string read(const JsonValue& j, const std::string& prefix);
    // Reports a second use of `full`.
    void add(const std::string& full, Target target, const std::string& prefix);
    // The target of `ref` written inside namespace `ns`; good until the next add().
    const Target* find(const std::string& ns, std::string_view ref) const;

private:
    struct Entry {
        std::string id;
        Target target;
        uint64_t hash = 0;
    };
    static uint64_t hashOf(std::string_view ns, std::string_view id);
    const Entry* lookup(std::string_view ns, std::string_view id, uint64_t hash) const;
    void place(uint32_t entry);

    Problems& problems_;
    // The ids in the order they came, found through an open-addressed table of their places: a big
    // file's references mostly name objects read shortly before, which then are still in the
    // caches, where the nodes of a hash map are strewn over the heap.
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_; // entry index + 1, 0 when free; a power of two long
};

} // namespace engine::sceneio
