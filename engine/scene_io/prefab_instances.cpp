/*
 * Builds one prefab entry: finds the prefab file, has the ObjectBuilder build its root in a
 * namespace of the instance's own, then lays the instance's name, tag, active flag, pose, children
 * and overrides over the result. The two classes call each other, so nested prefabs recurse
 * through a shared stack of open file keys, which stops cycles and excess depth. The order
 * matters: overrides look up ids that exist once the prefab's root and everything below it are
 * built.
 */
#include "engine/scene_io/prefab_instances.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/object_builder.h"
#include "engine/scene_io/value_text.h"

namespace engine::sceneio {

Record* PrefabInstances::instance(const JsonValue& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                                  std::vector<std::string>& stack) {
    std::string name = "prefab instance";
    const JsonValue* nameValue = j.find("name");
    if (nameValue && nameValue->isString()) name = nameValue->string();
    std::string localId = ids_.read(j, Problems::where(src, name, "") + ": ");
    // An instance without an id still gets a namespace, ending in "~1" for the first and "~2" for
    // the next, so the inner ids of two copies do not clash. The string sits in a deque because
    // jobs keep its address while nested instances add more.
    const std::string& full = namespaces_.emplace_back(localId.empty() ? SceneIds::qualify(ns, "~" + std::to_string(++anonymous_))
                                                                       : SceneIds::qualify(ns, localId));
    std::string shownId = localId.empty() ? std::string() : full;
    const std::string prefix = Problems::where(src, name, shownId) + ": ";
    problems_.checkKeys(j, {"prefab", "id", "name", "tag", "active", "transform", "overrides", "children"}, prefix);

    const JsonValue& p = *j.find("prefab");
    if (!p.isString()) {
        problems_.add(prefix + "\"prefab\" must be a path string, " + got(p));
        return nullptr;
    }
    std::string error;
    std::string key = docs_.normalise(std::string(p.string()), error);
    if (key.empty()) {
        problems_.add(prefix + "prefab: " + error);
        return nullptr;
    }
    // Keys are normalised, so different spellings of one path match. If a.json uses b.json and
    // b.json names a.json, the message shows a.json -> b.json -> a.json.
    if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
        std::string chain;
        for (auto& s : stack) chain += s + " -> ";
        problems_.add(prefix + "prefab cycle: " + chain + key);
        return nullptr;
    }
    // The stack also holds the top file, so its size equals the nesting level of this prefab: 16
    // passes, 17 is refused.
    if (stack.size() > kMaxPrefabDepth) {
        problems_.add(prefix + "prefabs are nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
        return nullptr;
    }
    bool reported = false;
    const JsonValue* doc = docs_.get(key, error, reported);
    if (!doc) {
        // A broken file used by many instances is told once; the later ones just return nullptr.
        if (!reported) problems_.add(prefix + "prefab \"" + key + "\": " + error);
        return nullptr;
    }
    const Source& inner =
        sources_.emplace_back(Source{key + " (instance \"" + (shownId.empty() ? name : full) + "\" in " + builder_.top().label + ")"});
    const JsonValue* roots = builder_.rootList(*doc, inner, true);
    if (!roots) return nullptr;

    stack.push_back(key);
    Record* made = builder_.object((*roots)[0], full, inner, parent, depth, stack);
    // Popped at once so that siblings and the extra children below may use the same prefab again
    // without looking like a cycle.
    stack.pop_back();
    if (!made) return nullptr;
    Record& rec = *made;
    GameObject* root = rec.object;
    // The root now answers to the instance's id as well as to any id it has inside the prefab.
    if (!shownId.empty()) {
        ids_.add(full, {&rec, nullptr}, prefix);
        rec.id = full; // messages name the instance as the scene writes it
    }

    if (nameValue) {
        if (nameValue->isString()) root->setName(name);
        else problems_.add(prefix + "\"name\" must be a string, " + got(*nameValue));
    }
    const std::string here = Problems::where(src, rec) + ": ";
    builder_.header(j, *root, here);
    if (const JsonValue* t = j.find("transform")) {
        if (t->isObject()) builder_.transformValues(*t, rec, src, ns, true);
        else problems_.add(here + "\"transform\" must be a JSON object, " + got(*t));
    }
    // These children are written in the outer file, so they take ns, not full, and their
    // references resolve there.
    builder_.children(j, *root, ns, src, depth, stack, here);
    // Comes last, so override jobs are queued behind the prefab's own field jobs and those of
    // overrides in nested prefabs.
    if (const JsonValue* list = j.find("overrides")) overrides(*list, full, ns, src, here);
    return &rec;
}

void PrefabInstances::overrides(const JsonValue& list, const std::string& full, const std::string& ns, const Source& src,
                                const std::string& prefix) {
    if (!list.isObject()) {
        problems_.add(prefix + "\"overrides\" must be a JSON object of \"innerId/ComponentType\": {fields}, " + got(list));
        return;
    }
    problems_.checkRepeatedKeys(list, prefix + "overrides: ");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string key(list.key(i));
        const std::string shown = shownName(key); // for messages
        const JsonValue& fields = list.value(i);
        // The last slash splits, because ids inside nested instances contain slashes:
        // "turret/barrel/Light" gives object "turret/barrel" and type "Light".
        size_t slash = key.rfind('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == key.size()) {
            problems_.add(prefix + "override \"" + shown + "\": write it as \"innerObjectId/ComponentType\"");
            continue;
        }
        std::string inner = key.substr(0, slash), typeName = key.substr(slash + 1);
        const Target* t = ids_.find(full, inner);
        if (!t || t->component) {
            problems_.add(prefix + "override \"" + shown + "\": the prefab has no object with id \"" + shownName(inner) + "\"");
            continue;
        }
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) {
            problems_.add(prefix + "override \"" + shown + "\": unknown component type \"" + shownName(typeName) + "\"");
            continue;
        }
        Component* comp = nullptr;
        // The first match wins, so when two components fit the type name, the override goes to the
        // earlier one.
        for (auto& c : t->record->object->components())
            if (type->isInstance(c.get())) {
                comp = c.get();
                break;
            }
        if (!comp) {
            problems_.add(Problems::where(src, *t->record) + ": override \"" + key + "\": the object has no " + shownName(typeName) + " component");
            continue;
        }
        if (!fields.isObject()) {
            problems_.add(Problems::where(src, *t->record, typeName) + ": an override must be a JSON object of fields, " + got(fields));
            continue;
        }
        // The type registered for the found component is preferred, since it can differ from the
        // one named in the key.
        const ComponentType* actual = ComponentRegistry::instance().typeOf(*comp);
        builder_.addJob({comp, actual ? actual : type, &fields, &ns, t->record, &src});
    }
}

} // namespace engine::sceneio
