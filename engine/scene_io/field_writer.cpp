/*
 * Turns the JSON members of a FieldJob into typed writes on its component, with the reflected
 * field type choosing the conversion. Control runs from apply into value, which calls itself for
 * list elements and record members and hands references and events to their own methods.
 * References are resolved through the ids, so the objects and components they name must exist
 * before a job is applied. Conversions put their message in an error string, and fail adds the
 * place and files it as a problem. A bad field does not stop the ones after it.
 */
#include "engine/scene_io/field_writer.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/field_values.h"
#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/value_text.h"

namespace engine::sceneio {
namespace {

std::string fieldNames(const ComponentType& type) {
    if (type.fields.empty()) return "it has no fields";
    std::string s = "fields:";
    for (auto& f : type.fields) s += " " + f.name;
    return s;
}

std::string methodNames(const ComponentType& type) {
    if (type.methods.empty()) return "it has no bindable methods";
    std::string s = "methods:";
    for (auto& m : type.methods) s += " " + m.name;
    return s;
}

// The words complete "takes ...: " in listener's messages. The return after the switch covers a
// value outside the enum.
const char* argName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object reference";
    }
    return "?";
}

std::string memberNames(const FieldType& t) {
    std::string out;
    for (const RecordMember& m : t.members) out += (out.empty() ? "" : ", ") + m.name;
    return out;
}

// Reads into a scratch array first, so a bad last element leaves the whole vector as it was
// instead of half written.
template <class V, int N>
void vector(const JsonValue& v, void* at, std::string& error) {
    float f[N];
    if (!readFloats(v, N, N, f, error)) return;
    V& out = *static_cast<V*>(at);
    for (int i = 0; i < N; ++i) out[i] = f[i];
}

} // namespace

// A repeated key is reported but does not end the job: its members are still written in file
// order, so a later valid one overwrites an earlier one. Unknown names are reported and skipped.
void FieldWriter::apply(const FieldJob& job) {
    // the place is spelt out only for a problem, not for every component of a big file
    if (!job.fields->duplicateKey().empty())
        problems_.checkRepeatedKeys(*job.fields, Problems::where(*job.source, *job.record, job.type->name) + ": ");
    std::string path;
    for (size_t i = 0; i < job.fields->size(); ++i) {
        std::string_view name = job.fields->key(i);
        const FieldInfo* f = job.type->field(name);
        if (!f) {
            problems_.add(Problems::where(*job.source, *job.record, job.type->name, name) + ": " + job.type->name +
                          " has no such field (" + fieldNames(*job.type) + ")");
            continue;
        }
        path = name;
        const JsonValue& v = job.fields->value(i);
        // Checked before any conversion starts, so the field is left untouched when it is too
        // deep. height() stops at 255, so the limit must stay below that to refuse anything.
        if (v.height() > kMaxValueDepth) {
            fail(job, path, "the value is nested more than " + std::to_string(kMaxValueDepth) + " deep, " + got(v));
            continue;
        }
        value(*f->type, f->address(*job.component), v, job, path);
    }
}

void FieldWriter::fail(const FieldJob& job, const std::string& path, const std::string& message) {
    problems_.add(Problems::where(*job.source, *job.record, job.type->name, path) + ": " + message);
}

// The casts are unchecked, so at must point to storage of exactly the type t describes. path is
// one shared buffer: nested calls append to it and must cut it back before returning, or later
// messages would name the wrong place.
void FieldWriter::value(const FieldType& t, void* at, const JsonValue& v, const FieldJob& job, std::string& path) {
    std::string error;
    switch (t.kind) {
        case FieldKind::Int: {
            int64_t i = 0;
            // The int limits passed to readInteger make the narrowing cast lossless. When it
            // fails, the field keeps its earlier value.
            if (readInteger(v, INT_MIN, INT_MAX, i, error)) *static_cast<int*>(at) = static_cast<int>(i);
            break;
        }
        case FieldKind::Enum: {
            int64_t i = 0;
            // Enums are written as numbers. The limits are those of int, not the enum's own list
            // of values.
            if (readInteger(v, INT_MIN, INT_MAX, i, error)) t.setInt(at, i);
            break;
        }
        case FieldKind::Float: readFloat(v, *static_cast<float*>(at), error); break;
        case FieldKind::Bool:
            if (v.isBool()) *static_cast<bool*>(at) = v.boolean();
            else error = "expected true or false, " + got(v);
            break;
        case FieldKind::String:
            if (v.isString()) *static_cast<std::string*>(at) = v.string();
            else error = "expected a string, " + got(v);
            break;
        case FieldKind::Vec2: vector<Vec2, 2>(v, at, error); break;
        case FieldKind::Vec3: vector<Vec3, 3>(v, at, error); break;
        case FieldKind::Vec4: vector<Vec4, 4>(v, at, error); break;
        case FieldKind::Color: readColor(v, *static_cast<Color*>(at), error); break;
        case FieldKind::List: {
            // recursion follows the field's type (a list of lists is two calls deep), never the file
            if (!v.isArray()) {
                error = "expected a list of " + describe(*t.element) + ", " + got(v);
                break;
            }
            // The list takes the file's length before its elements are read, so indices in
            // messages match the file. For a list of ints, [1, "x", 3] gives three elements,
            // writes the first and third, and reports [1], which keeps whatever resize put there.
            t.resize(at, v.size());
            size_t base = path.size();
            for (size_t i = 0; i < v.size(); ++i) {
                path.append("[").append(std::to_string(i)).append("]");
                value(*t.element, t.at(at, i), v[i], job, path);
                // Cuts the index off again: "speeds[0]" goes back to "speeds" before "[1]" is
                // appended.
                path.resize(base);
            }
            break;
        }
        case FieldKind::Record: record(t, at, v, job, path, error); break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Object* target = nullptr;
            // A null reference succeeds with a null target and clears the field, while a failed
            // lookup leaves the field alone.
            if (reference(t, v, *job.ns, target, error)) t.setRef(at, target);
            break;
        }
        case FieldKind::Event: event(*static_cast<SceneEvent*>(at), v, job, path); break;
        case FieldKind::Asset: {
            // null clears the asset. A failed load instead leaves the old one in place, and its
            // message comes back in error.
            if (v.isNull()) {
                t.setAsset(at, nullptr);
            } else if (!v.isString()) {
                error = "expected an asset path string or null, " + got(v);
            } else if (auto asset = assets_.load(t.assetKind, dir_, v.string(), error)) {
                // A loader is picked by the kind's name, so the class of what it made is checked
                // before it is stored in a field that may need another one.
                if (t.accepts(asset.get())) t.setAsset(at, std::move(asset));
                else error = "the loader of kind \"" + t.assetKind + "\" made a different class of asset for " + excerpt(v);
            }
            break;
        }
    }
    // Only problems of this value itself arrive here. Bad list elements, record members and
    // listeners were already reported under their own longer path by the nested calls.
    if (!error.empty()) fail(job, path, error);
}

// A repeated key refuses the whole record before anything is written. An unknown member is only
// reported, and the other members are still written; members the file leaves out keep their
// values.
void FieldWriter::record(const FieldType& t, void* at, const JsonValue& v, const FieldJob& job, std::string& path, std::string& error) {
    if (!v.isObject()) {
        error = "expected a JSON object of " + memberNames(t) + ", " + got(v);
        return;
    }
    if (std::string_view twice = v.duplicateKey(); !twice.empty()) {
        error = "key " + quote(twice) + " is written more than once";
        return;
    }
    size_t base = path.size();
    for (size_t i = 0; i < v.size(); ++i) {
        const RecordMember* m = nullptr;
        for (const RecordMember& candidate : t.members)
            if (candidate.name == v.key(i)) m = &candidate;
        path.append(".").append(v.key(i));
        if (!m) fail(job, path, "no such member (" + memberNames(t) + ")");
        else value(*m->type, m->address(at), v.value(i), job, path);
        path.resize(base);
    }
}

// Has three outcomes: a target; nullptr with isNull set, which is no error; or nullptr with error
// filled in. Callers must look at isNull before treating nullptr as a failure. Passing no
// componentName makes a "component" key an unknown one.
const Target* FieldWriter::refTarget(const JsonValue& v, const std::string& ns, bool& isNull, std::string& error,
                                     std::string* componentName) {
    isNull = v.isNull();
    if (isNull) return nullptr;
    // find gives nullptr for anything but an object, so a bare string or a number ends in this
    // message too.
    const JsonValue* r = v.find("ref");
    if (!r || !r->isString()) {
        error = "expected a reference {\"ref\": \"id\"} or null, " + got(v);
        return nullptr;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (v.key(i) != "ref" && !(componentName && v.key(i) == "component")) {
            error = "unknown key " + quote(v.key(i)) + " in a reference";
            return nullptr;
        }
    // find returns the first of two equal keys, so without this check the second id would be
    // ignored silently.
    if (std::string_view twice = v.duplicateKey(); !twice.empty()) {
        error = "key " + quote(twice) + " is written more than once in a reference";
        return nullptr;
    }
    if (componentName) {
        if (const JsonValue* c = v.find("component")) {
            if (!c->isString()) {
                error = "\"component\" must be a type name, " + got(*c);
                return nullptr;
            }
            *componentName = c->string();
        }
    }
    std::string_view id = r->string();
    const Target* t = ids_.find(ns, id);
    if (!t) error = "no object with id \"" + shownName(SceneIds::qualify(ns, id)) + "\"";
    return t;
}

// Resolves a reference for an object or a component field. out is assigned only on success, and
// only a component field may narrow the choice with "component".
bool FieldWriter::reference(const FieldType& t, const JsonValue& v, const std::string& ns, Object*& out, std::string& error) {
    bool isNull = false;
    std::string componentName;
    const Target* target = refTarget(v, ns, isNull, error, t.kind == FieldKind::ComponentRef ? &componentName : nullptr);
    if (isNull) {
        out = nullptr;
        return true;
    }
    if (!target) return false;
    // An object field does not look at target->component, so the id of a component gives the
    // object its record belongs to.
    if (t.kind == FieldKind::ObjectRef) {
        out = target->record->object;
        return true;
    }
    // The id names one component directly, so there is nothing to search and a "component" key
    // would be redundant or contradict it. The class still has to suit the field.
    if (target->component) {
        if (!componentName.empty()) {
            error = "\"component\" cannot be given with a component id";
            return false;
        }
        if (!t.accepts(target->component)) {
            const ComponentType* ct = ComponentRegistry::instance().typeOf(*target->component);
            error = "id \"" + target->record->id + "\" names a " + (ct ? ct->name : std::string("component")) + ", which is not a " +
                    describe(t);
            return false;
        }
        out = target->component;
        return true;
    }
    const ComponentType* only = nullptr;
    if (!componentName.empty()) {
        only = ComponentRegistry::instance().find(componentName);
        if (!only) {
            error = "unknown component type \"" + shownName(componentName) + "\"";
            return false;
        }
    }
    // The id names an object, so the first component in its order that the field accepts is taken.
    // "component" narrows this by type, but with two of the same type the earlier one still wins,
    // and reaching the other takes an id of its own.
    for (auto& c : target->record->object->components())
        if (t.accepts(c.get()) && (!only || only->isInstance(c.get()))) {
            out = c.get();
            return true;
        }
    const GameObject& o = *target->record->object;
    error = "object \"" + o.name() + "\" (id " + target->record->id + ") has no component for " + describe(t) +
            (only ? " of type " + componentName : std::string());
    return false;
}

// The old listeners go first, so a value that is not a list leaves the event empty. Bad listeners
// are reported and dropped: of three with the second bad, two are kept, and the message says [1],
// the place in the file rather than in the kept list.
void FieldWriter::event(SceneEvent& e, const JsonValue& v, const FieldJob& job, std::string& path) {
    e.listeners.clear();
    if (!v.isArray()) {
        fail(job, path, "expected a list of listeners {\"target\", \"action\", \"arg\"}, " + got(v));
        return;
    }
    size_t base = path.size();
    for (size_t i = 0; i < v.size(); ++i) {
        path.append("[").append(std::to_string(i)).append("]");
        EventListener l;
        std::string error;
        if (listener(v[i], *job.ns, l, error)) e.listeners.push_back(std::move(l));
        else fail(job, path, error);
        path.resize(base);
    }
}

// Fills l step by step, so after a failure it may be half set and must be thrown away, as event
// does. error has to be empty on entry, because the final result is read from it.
bool FieldWriter::listener(const JsonValue& v, const std::string& ns, EventListener& l, std::string& error) {
    if (!v.isObject()) {
        error = "a listener must be a JSON object {\"target\", \"action\", \"arg\"}, " + got(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (v.key(i) != "target" && v.key(i) != "action" && v.key(i) != "arg") {
            error = "unknown key " + quote(v.key(i)) + " in a listener (allowed: target, action, arg)";
            return false;
        }
    if (std::string_view twice = v.duplicateKey(); !twice.empty()) {
        error = "key " + quote(twice) + " is written more than once in a listener";
        return false;
    }
    const JsonValue* t = v.find("target");
    const JsonValue* a = v.find("action");
    if (!t || !t->isString()) {
        error = "a listener needs a \"target\" object id";
        return false;
    }
    if (!a || !a->isString()) {
        error = "a listener needs an \"action\" \"Type.Method\"";
        return false;
    }
    const Target* target = ids_.find(ns, t->string());
    if (!target) {
        error = "listener target: no object with id \"" + shownName(SceneIds::qualify(ns, t->string())) + "\"";
        return false;
    }
    std::string action(a->string());
    const std::string shown = shownName(action); // for messages
    // Splits at the first dot and needs text on both sides: "Door.Open" has its dot at 4 and gives
    // "Door" and "Open", while ".Open" and "Door." are refused. Any further dot stays in the
    // method name.
    size_t dot = action.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == action.size()) {
        error = "action \"" + shown + "\" must be written \"Type.Method\"";
        return false;
    }
    l.component = action.substr(0, dot);
    l.method = action.substr(dot + 1);
    // If the id names a component, the listener still targets the object that owns it. The
    // component is picked by the type in the action.
    GameObject& o = *target->record->object;
    l.target.reset(&o);
    ArgKind kind = ArgKind::None;
    // GameObject is handled before the registry lookup, with SetActive as its one method, so the
    // name does not need to be registered as a component.
    if (l.component == "GameObject") {
        if (l.method != "SetActive") {
            error = "action \"" + shown + "\": GameObject has only the method SetActive";
            return false;
        }
        kind = ArgKind::Bool;
    } else {
        const ComponentType* type = ComponentRegistry::instance().find(l.component);
        if (!type) {
            error = "action \"" + shown + "\": unknown component type \"" + shownName(l.component) + "\"";
            return false;
        }
        const MethodInfo* m = type->method(l.method);
        if (!m) {
            error = "action \"" + shown + "\": " + l.component + " has no bindable method \"" + shownName(l.method) + "\" (" + methodNames(*type) + ")";
            return false;
        }
        // A type and method that exist are not enough: the target must hold such a component now,
        // or the binding is reported here and not kept.
        bool has = false;
        for (auto& c : o.components()) has = has || type->isInstance(c.get());
        if (!has) {
            error = "action \"" + shown + "\": target \"" + o.name() + "\" (id " + target->record->id + ") has no " + l.component +
                    " component";
            return false;
        }
        kind = m->arg;
    }
    const JsonValue* arg = v.find("arg");
    l.arg.kind = kind;
    const std::string argPrefix = "action \"" + shown + "\" takes " + argName(kind) + ": ";
    // A method without an argument accepts a missing "arg" or an explicit null. Any other value is
    // an error rather than being ignored.
    if (kind == ArgKind::None) {
        if (arg && !arg->isNull()) {
            error = argPrefix + got(*arg);
            return false;
        }
        return true;
    }
    if (!arg) {
        error = argPrefix + "\"arg\" is missing";
        return false;
    }
    std::string why;
    switch (kind) {
        case ArgKind::Int:
            if (!readInteger(*arg, INT_MIN, INT_MAX, l.arg.i, why)) error = argPrefix + why;
            break;
        case ArgKind::Float: {
            float f = 0;
            if (readFloat(*arg, f, why)) l.arg.f = f;
            else error = argPrefix + why;
            break;
        }
        case ArgKind::Bool:
            if (arg->isBool()) l.arg.b = arg->boolean();
            else error = argPrefix + got(*arg);
            break;
        case ArgKind::String:
            if (arg->isString()) l.arg.s = arg->string();
            else error = argPrefix + got(*arg);
            break;
        case ArgKind::Object: {
            bool isNull = false;
            // Passing nullptr for the component name limits the argument to {"ref": id}. For null,
            // neither branch runs, and the object keeps the initial state of a new listener.
            const Target* r = refTarget(*arg, ns, isNull, why, nullptr);
            if (r) l.arg.object.reset(r->record->object);
            else if (!isNull) error = argPrefix + why;
            break;
        }
        // Already returned above; listed so that the switch covers each kind.
        case ArgKind::None: break;
    }
    return error.empty();
}

} // namespace engine::sceneio
