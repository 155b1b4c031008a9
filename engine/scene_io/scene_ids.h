#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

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
    const Target* find(const std::string& ns, std::string_view ref) const;

private:
    Problems& problems_;
    std::unordered_map<std::string, Target> ids_;
};

} // namespace engine::sceneio
