#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/scene_io/scene_build.h"
#include "engine/scene_io/scene_documents.h"
#include "engine/scene_io/scene_ids.h"
#include "engine/scene_io/scene_problems.h"

namespace engine {
class Transform;
}

namespace engine::sceneio {

class ObjectBuilder;

// Prefab instances: the prefab's root object built in the instance's id namespace, with the
// instance's name, tag, active flag, pose, extra children and field overrides on top.
class PrefabInstances {
public:
    PrefabInstances(ObjectBuilder& builder, SceneDocuments& docs, SceneIds& ids, Problems& problems)
        : builder_(builder), docs_(docs), ids_(ids), problems_(problems) {}

    Record* instance(const JsonValue& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                     std::vector<std::string>& stack);

private:
    void overrides(const JsonValue& list, const std::string& full, const std::string& ns, const Source& src, const std::string& prefix);

    ObjectBuilder& builder_;
    SceneDocuments& docs_;
    SceneIds& ids_;
    Problems& problems_;
    int anonymous_ = 0;
    std::deque<Source> sources_;         // records and jobs point at these
    std::deque<std::string> namespaces_; // jobs point at these
};

} // namespace engine::sceneio
