#include "engine/scene_io/scene_ids.h"

#include "engine/core/game_object.h"
#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/value_text.h"

namespace engine::sceneio {

std::string SceneIds::qualify(const std::string& ns, std::string_view id) {
    if (ns.empty()) return std::string(id);
    std::string s;
    s.reserve(ns.size() + 1 + id.size());
    s.append(ns).append("/").append(id);
    return s;
}

std::string SceneIds::read(const JsonValue& j, const std::string& prefix) {
    const JsonValue* v = j.find("id");
    if (!v) return {};
    if (!v->isString() || v->string().empty()) {
        problems_.add(prefix + "\"id\" must be a non-empty string, " + got(*v));
        return {};
    }
    std::string id(v->string());
    if (id.find('/') != std::string::npos || id[0] == '~') {
        problems_.add(prefix + "id \"" + shownName(id) + "\" may not contain '/' or start with '~' (they mark prefab instances)");
        return {};
    }
    return id;
}

void SceneIds::add(const std::string& full, Target target, const std::string& prefix) {
    auto [it, fresh] = ids_.try_emplace(full, target);
    if (fresh) return;
    const Record& first = *it->second.record;
    problems_.add(prefix + "duplicate id \"" + shownName(full) + "\" (already used by object \"" + shownName(first.object->name()) + "\")");
}

const Target* SceneIds::find(const std::string& ns, std::string_view ref) const {
    auto it = ids_.find(qualify(ns, ref));
    return it == ids_.end() ? nullptr : &it->second;
}

} // namespace engine::sceneio
