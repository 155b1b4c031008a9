/*
 * Collects the ids met while one scene or prefab is built and turns written references back into
 * their targets. read() checks the id in the JSON, qualify() puts a namespace in front, add()
 * stores the full id, and find() resolves a reference within a namespace. Entries stay in a vector
 * in order of arrival, and a hashed table of positions points into it. An id must be added before
 * a reference to it can be found.
 */
#include "engine/scene_io/scene_ids.h"

#include <algorithm>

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

// FNV-1a over the qualified id ("ns/id"), read in its two parts so that a lookup builds no string.
uint64_t SceneIds::hashOf(std::string_view ns, std::string_view id) {
    uint64_t h = 14695981039346656037ull;
    auto feed = [&h](std::string_view part) {
        for (char c : part) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    };
    // add() hashes "pp1/fill" whole while find() hashes "pp1" and "fill"; feeding the separator
    // here gives both the same hash.
    if (!ns.empty()) {
        feed(ns);
        feed("/");
    }
    feed(id);
    return h;
}

const SceneIds::Entry* SceneIds::lookup(std::string_view ns, std::string_view id, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t at = slots_[i];
        // A free slot proves the id absent, because entries are never removed and the table always
        // keeps free slots to stop at.
        if (at == 0) return nullptr;
        const Entry& e = entries_[at - 1];
        if (e.hash != hash) continue;
        std::string_view full = e.id;
        // For "pp1/fill" with ns "pp1" and id "fill", the length must be 3 + 1 + 4 = 8 and
        // character 3 the slash.
        if (ns.empty() ? full == id
                       : full.size() == ns.size() + 1 + id.size() && full.starts_with(ns) && full[ns.size()] == '/' && full.ends_with(id))
            return &e;
    }
}

void SceneIds::place(uint32_t entry) {
    size_t mask = slots_.size() - 1;
    size_t i = entries_[entry].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = entry + 1;
}

void SceneIds::add(const std::string& full, Target target, const std::string& prefix) {
    uint64_t hash = hashOf({}, full);
    if (const Entry* first = lookup({}, full, hash)) {
        problems_.add(prefix + "duplicate id \"" + shownName(full) + "\" (already used by object \"" +
                      shownName(first->target.record->object->name()) + "\")");
        return;
    }
    entries_.push_back({full, target, hash});
    // at most half full, so a probe ends soon
    if (entries_.size() * 2 > slots_.size()) {
        // Growing changes the mask, so every entry, the new one included, is placed again. The
        // first entry makes 16 slots; the ninth (18 > 16) makes 32.
        slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
        for (uint32_t k = 0; k < entries_.size(); ++k) place(k);
    } else {
        place(static_cast<uint32_t>(entries_.size() - 1));
    }
}

const Target* SceneIds::find(const std::string& ns, std::string_view ref) const {
    const Entry* e = lookup(ns, ref, hashOf(ns, ref));
    return e ? &e->target : nullptr;
}

} // namespace engine::sceneio
