/*
 * Formats the place of a problem and checks the keys of JSON objects, putting what it finds into
 * the caller's list of lines. The where() functions build the text that names the place, and the
 * key checks take such text as a prefix and add their finding to it. Reporting doesn't stop the
 * reading; callers notice problems by a grown count or a false result.
 */
#include "engine/scene_io/scene_problems.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/value_text.h"

namespace engine::sceneio {

std::string Problems::where(const Source& src, std::string_view name, std::string_view id, std::string_view component,
                            std::string_view field) {
    std::string s = src.label + ": object \"" + shownName(name) + "\"";
    if (!id.empty()) s += " (id " + shownName(id) + ")";
    if (!component.empty()) s += ", component " + shownName(component);
    if (!field.empty()) s += ", field \"" + shownName(field) + "\"";
    return s;
}

std::string Problems::where(const Source& src, const Record& r, std::string_view component, std::string_view field) {
    return where(src, r.object->name(), r.id, component, field);
}

void Problems::checkKeys(const JsonValue& j, std::initializer_list<std::string_view> allowed, const std::string& prefix) {
    for (size_t i = 0; i < j.size(); ++i) {
        std::string_view k = j.key(i);
        // An empty key has no first character to test, so it goes on to the check against the
        // allowed names.
        if (!k.empty() && k[0] == '_') continue; // comments
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            add(prefix + "unknown key " + quote(k) + " (allowed: " + list + ")");
        }
    }
    checkRepeatedKeys(j, prefix);
}

bool Problems::checkRepeatedKeys(const JsonValue& j, const std::string& prefix) {
    std::string_view twice = j.duplicateKey();
    // An empty result stands for "no repeated key", and only one repeated key is reported per
    // object.
    if (twice.empty()) return true;
    add(prefix + "key " + quote(twice) + " is written more than once");
    return false;
}

} // namespace engine::sceneio
