#include "engine/scene_io/scene_reader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/scene_io/asset_library.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;         // nesting of children within one file
constexpr size_t kMaxPrefabDepth = 16; // prefabs inside prefabs
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// One file as it takes part in this build: the scene itself or one prefab instance.
struct Source {
    std::string label;
};

struct Record {
    GameObject* object;
    std::string id; // namespaced: "instance/inner"
};

// What an id names: an object, or one of its components.
struct Target {
    Record* record = nullptr;
    Component* component = nullptr;
};

// Field values waiting for every id of the file to be known.
struct Job {
    Component* component;
    const ComponentType* type;
    const json* fields;
    const std::string* ns; // references are resolved in this namespace
    const Record* record;
    const Source* source;
};

std::string shown(const json& v) {
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

const char* kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "an unknown value";
    }
}

std::string got(const json& v) { return std::string("got ") + kindOf(v) + " " + shown(v); }

bool readInteger(const json& v, int64_t lo, int64_t hi, int64_t& out, std::string& error) {
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) {
            error = shown(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
            return false;
        }
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) {
            error = shown(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
            return false;
        }
        out = i;
        return true;
    }
    error = "expected an integer, " + got(v);
    return false;
}

bool readFloat(const json& v, float& out, std::string& error) {
    if (!v.is_number()) {
        error = "expected a number, " + got(v);
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        error = shown(v) + " is out of range for a float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readFloats(const json& v, size_t minCount, size_t maxCount, float* out, std::string& error) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        error = "expected a list of " + want + " numbers, " + got(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], out[i], error)) {
            error = "element " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readColor(const json& v, Color& out, std::string& error) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) ok = false;
            else c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + shown(v);
            return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(v, 3, 4, c, error)) {
        error = "expected a colour [r, g, b, a] or \"#rrggbb[aa]\": " + error;
        return false;
    }
    for (float x : c)
        if (x < 0 || x > 1) {
            error = "colour components go from 0 to 1, got " + shown(v);
            return false;
        }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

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

bool isTransform(const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; }

class Build {
public:
    Build(const std::filesystem::path& dir, AssetLibrary& assets, Scene& scene, std::vector<std::string>& problems)
        : dir_(dir), assets_(assets), scene_(scene), problems_(problems) {}

    // Reads a scene (every root) or a prefab (exactly one root); the first root, nullptr on failure.
    GameObject* read(const std::string& file, bool prefab) {
        size_t before = problems_.size();
        GameObject* first = nullptr;
        const Source& src = sources_.emplace_back(Source{file});
        top_ = &src;
        std::string error;
        bool reported = false;
        std::string key = normalise(file, error);
        const json* doc = key.empty() ? nullptr : document(key, error, reported);
        if (!doc) {
            problems_.push_back(file + ": " + error);
            return nullptr;
        }
        const json* roots = rootList(*doc, src, prefab);
        if (roots) {
            std::vector<std::string> stack{key};
            for (auto& root : *roots) {
                Record* made = object(root, empty_, src, nullptr, 0, stack);
                if (!first && made) first = made->object;
            }
            for (auto& job : jobs_) applyFields(job);
        }
        return problems_.size() == before ? first : nullptr;
    }

private:
    // ---------------------------------------------------------------- files

    std::string normalise(const std::string& file, std::string& error) {
        if (!resolveAssetPath(dir_, file, error)) return {};
        return std::filesystem::path(file).lexically_normal().generic_string();
    }

    // The parsed file, read once per build; `reported` tells whether its failure was already told.
    const json* document(const std::string& key, std::string& error, bool& reported) {
        auto it = docs_.find(key);
        if (it != docs_.end()) {
            error = it->second.error;
            reported = true;
            return it->second.doc.get();
        }
        Doc& d = docs_[key];
        reported = false;
        std::filesystem::path full = dir_ / key;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) {
            d.error = "file not found in the assets folder " + dir_.string();
        } else if (std::filesystem::file_size(full, ec) > kMaxFileBytes) {
            d.error = "file is too large to be a scene (over 64 MB)";
        } else {
            std::ifstream in(full, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!in && !in.eof()) {
                d.error = "file cannot be read";
            } else {
                d.doc = parse(text.str(), d.error);
            }
        }
        error = d.error;
        return d.doc.get();
    }

    static std::unique_ptr<json> parse(const std::string& text, std::string& error) {
        try {
            return std::make_unique<json>(json::parse(text));
        } catch (const json::parse_error& e) {
            size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
            size_t line = 1, column = 1;
            for (size_t i = 0; i < at; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            std::string what = e.what();
            size_t c = what.find("column");
            size_t colon = c == std::string::npos ? std::string::npos : what.find(": ", c);
            std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
            error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": bad JSON: " + reason;
        } catch (const json::out_of_range& e) {
            // number overflow carries no position: find the number it quotes
            std::string what = e.what();
            size_t q = what.find('\'');
            size_t end = q == std::string::npos ? q : what.find('\'', q + 1);
            std::string token = end == std::string::npos ? std::string() : what.substr(q + 1, end - q - 1);
            size_t at = token.empty() ? std::string::npos : text.find(token);
            std::string reason = "bad JSON: number out of range" + (token.empty() ? std::string() : " '" + token + "'");
            if (at == std::string::npos) {
                error = reason;
            } else {
                size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
                size_t lineStart = text.rfind('\n', at);
                size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
                error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
            }
        } catch (const std::exception& e) {
            error = std::string("bad JSON: ") + e.what();
        }
        return nullptr;
    }

    const json* rootList(const json& doc, const Source& src, bool prefab) {
        if (!doc.is_object()) {
            problems_.push_back(src.label + ": the file must be a JSON object with \"objects\", " + got(doc));
            return nullptr;
        }
        checkKeys(doc, {"objects"}, src.label + ": ");
        auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array()) {
            problems_.push_back(src.label + ": the file needs an \"objects\" list");
            return nullptr;
        }
        if (prefab && it->size() != 1) {
            problems_.push_back(src.label + ": a prefab file holds exactly one root object, this one has " +
                                std::to_string(it->size()));
            return nullptr;
        }
        return &*it;
    }

    // ---------------------------------------------------------------- messages

    static std::string where(const Source& src, std::string_view name, std::string_view id, std::string_view component = {},
                             std::string_view field = {}) {
        std::string s = src.label + ": object \"" + std::string(name) + "\"";
        if (!id.empty()) s += " (id " + std::string(id) + ")";
        if (!component.empty()) s += ", component " + std::string(component);
        if (!field.empty()) s += ", field \"" + std::string(field) + "\"";
        return s;
    }
    static std::string where(const Source& src, const Record& r, std::string_view component = {}, std::string_view field = {}) {
        return where(src, r.object->name(), r.id, component, field);
    }

    void checkKeys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& prefix) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (!k.empty() && k[0] == '_') continue; // comments
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                problems_.push_back(prefix + "unknown key \"" + k + "\" (allowed: " + list + ")");
            }
        }
    }

    // ---------------------------------------------------------------- ids

    static std::string qualify(const std::string& ns, std::string_view id) {
        if (ns.empty()) return std::string(id);
        std::string s;
        s.reserve(ns.size() + 1 + id.size());
        s.append(ns).append("/").append(id);
        return s;
    }

    // The id written in `j`, checked; empty when none (or bad, after reporting).
    std::string readId(const json& j, const std::string& prefix) {
        auto it = j.find("id");
        if (it == j.end()) return {};
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            problems_.push_back(prefix + "\"id\" must be a non-empty string, " + got(*it));
            return {};
        }
        const std::string& id = it->get_ref<const std::string&>();
        if (id.find('/') != std::string::npos || id[0] == '~') {
            problems_.push_back(prefix + "id \"" + id + "\" may not contain '/' or start with '~' (they mark prefab instances)");
            return {};
        }
        return id;
    }

    void registerId(const std::string& full, Target target, const std::string& prefix) {
        auto [it, fresh] = ids_.try_emplace(full, target);
        if (fresh) return;
        const Record& first = *it->second.record;
        problems_.push_back(prefix + "duplicate id \"" + full + "\" (already used by object \"" + first.object->name() + "\")");
    }

    const Target* lookup(const std::string& ns, std::string_view ref) const {
        auto it = ids_.find(qualify(ns, ref));
        return it == ids_.end() ? nullptr : &it->second;
    }

    // ---------------------------------------------------------------- objects

    Record* object(const json& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                   std::vector<std::string>& stack) {
        if (!j.is_object()) {
            problems_.push_back(src.label + ": every entry of \"objects\" and \"children\" must be a JSON object, " + got(j));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            problems_.push_back(src.label + ": objects are nested more than " + std::to_string(kMaxDepth) + " deep");
            return nullptr;
        }
        if (j.contains("prefab")) return instance(j, ns, src, parent, depth, stack);

        std::string name = "GameObject";
        std::string nameProblem;
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else nameProblem = "\"name\" must be a string, " + got(*it);
        }
        std::string localId = readId(j, where(src, name, "") + ": ");
        std::string id = localId.empty() ? std::string() : qualify(ns, localId);

        // the transform class must be known before the object exists
        std::unique_ptr<Transform> transform;
        std::string transformProblem;
        const json* tj = nullptr;
        if (auto it = j.find("transform"); it != j.end()) {
            tj = &*it;
            if (!tj->is_object()) {
                transformProblem = "\"transform\" must be a JSON object, " + got(*tj);
                tj = nullptr;
            } else if (auto t = tj->find("type"); t != tj->end()) {
                transform = makeTransform(*t, transformProblem);
            }
        }
        GameObject& o = scene_.createObject(name, std::move(transform));
        Record& rec = records_.emplace_back(Record{&o, id});
        const std::string prefix = where(src, rec) + ": ";
        if (!nameProblem.empty()) problems_.push_back(prefix + nameProblem);
        if (!transformProblem.empty()) problems_.push_back(prefix + transformProblem);
        checkKeys(j, {"id", "name", "tag", "active", "transform", "components", "children"}, prefix);
        if (!id.empty()) registerId(id, {&rec, nullptr}, prefix);
        if (parent) o.transform().setParent(parent, false);
        header(j, o, prefix);
        if (tj) transformValues(*tj, rec, src, ns, false);

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) problems_.push_back(prefix + "\"components\" must be a list, " + got(*it));
            else
                for (auto& c : *it) component(c, rec, src, ns);
        }
        children(j, o, ns, src, depth, stack, prefix);
        return &rec;
    }

    void children(const json& j, GameObject& o, const std::string& ns, const Source& src, int depth,
                  std::vector<std::string>& stack, const std::string& prefix) {
        auto it = j.find("children");
        if (it == j.end()) return;
        if (!it->is_array()) {
            problems_.push_back(prefix + "\"children\" must be a list, " + got(*it));
            return;
        }
        for (auto& c : *it) object(c, ns, src, &o.transform(), depth + 1, stack);
    }

    // tag and active flag, shared by plain objects and prefab instances
    void header(const json& j, GameObject& o, const std::string& prefix) {
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) o.setTag(it->get<std::string>());
            else problems_.push_back(prefix + "\"tag\" must be a string, " + got(*it));
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) o.setActive(it->get<bool>());
            else problems_.push_back(prefix + "\"active\" must be true or false, " + got(*it));
        }
    }

    std::unique_ptr<Transform> makeTransform(const json& t, std::string& problem) {
        if (!t.is_string()) {
            problem = "transform \"type\" must be a string, " + got(t);
            return nullptr;
        }
        const std::string& name = t.get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::instance().find(name);
        if (!type) {
            problem = "unknown transform type \"" + name + "\"";
            return nullptr;
        }
        std::unique_ptr<Component> made = type->create ? type->create() : nullptr;
        if (!made || !isTransform(*made)) {
            problem = "\"" + name + "\" is not a transform type";
            return nullptr;
        }
        return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
    }

    void transformValues(const json& t, Record& rec, const Source& src, const std::string& ns, bool instance) {
        Transform& tr = rec.object->transform();
        const ComponentType* type = ComponentRegistry::instance().typeOf(tr);
        std::string typeName = type ? type->name : "Transform";
        if (instance) checkKeys(t, {"position", "rotation", "scale"}, where(src, rec, "Transform") + ": ");
        else checkKeys(t, {"type", "position", "rotation", "scale", "fields"}, where(src, rec, typeName) + ": ");
        std::string error;
        float v[3];
        if (auto it = t.find("position"); it != t.end()) {
            if (readFloats(*it, 3, 3, v, error)) tr.setLocalPosition({v[0], v[1], v[2]});
            else problems_.push_back(where(src, rec, typeName, "position") + ": " + error);
        }
        if (auto it = t.find("rotation"); it != t.end()) {
            if (readFloats(*it, 3, 3, v, error)) tr.setLocalEulerAngles({v[0], v[1], v[2]});
            else problems_.push_back(where(src, rec, typeName, "rotation") + ": " + error + " (Euler degrees)");
        }
        if (auto it = t.find("scale"); it != t.end()) {
            if (readFloats(*it, 3, 3, v, error)) tr.setLocalScale({v[0], v[1], v[2]});
            else problems_.push_back(where(src, rec, typeName, "scale") + ": " + error);
        }
        if (instance) return;
        if (auto it = t.find("fields"); it != t.end()) {
            if (!type) problems_.push_back(where(src, rec, typeName) + ": the transform class is not registered");
            else if (!it->is_object()) problems_.push_back(where(src, rec, typeName) + ": \"fields\" must be a JSON object, " + got(*it));
            else jobs_.push_back({&tr, type, &*it, &ns, &rec, &src});
        }
    }

    void component(const json& c, Record& rec, const Source& src, const std::string& ns) {
        if (!c.is_object()) {
            problems_.push_back(where(src, rec) + ": every entry of \"components\" must be a JSON object, " + got(c));
            return;
        }
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) {
            problems_.push_back(where(src, rec) + ": a component needs a \"type\" name" + (t == c.end() ? "" : ", " + got(*t)));
            return;
        }
        const std::string& typeName = t->get_ref<const std::string&>();
        const std::string prefix = where(src, rec, typeName) + ": ";
        checkKeys(c, {"type", "id", "enabled", "fields"}, prefix);
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) {
            problems_.push_back(prefix + "unknown component type");
            return;
        }
        if (!type->create) {
            problems_.push_back(prefix + "this component type cannot be created from a file (no default constructor)");
            return;
        }
        std::unique_ptr<Component> made = type->create();
        if (isTransform(*made)) {
            problems_.push_back(prefix + "a transform type goes in the object's \"transform\" (\"type\": \"" + typeName + "\")");
            return;
        }
        Component& comp = rec.object->attach(std::move(made));
        std::string localId = readId(c, prefix);
        if (!localId.empty()) registerId(qualify(ns, localId), {&rec, &comp}, prefix);
        if (auto e = c.find("enabled"); e != c.end()) {
            if (e->is_boolean()) comp.setEnabled(e->get<bool>());
            else problems_.push_back(prefix + "\"enabled\" must be true or false, " + got(*e));
        }
        if (auto f = c.find("fields"); f != c.end()) {
            if (f->is_object()) jobs_.push_back({&comp, type, &*f, &ns, &rec, &src});
            else problems_.push_back(prefix + "\"fields\" must be a JSON object, " + got(*f));
        }
    }

    // ---------------------------------------------------------------- prefab instances

    Record* instance(const json& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                         std::vector<std::string>& stack) {
        std::string name = "prefab instance";
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        std::string localId = readId(j, where(src, name, "") + ": ");
        const std::string& full = namespaces_.emplace_back(
            localId.empty() ? qualify(ns, "~" + std::to_string(++anonymous_)) : qualify(ns, localId));
        std::string shownId = localId.empty() ? std::string() : full;
        const std::string prefix = where(src, name, shownId) + ": ";
        checkKeys(j, {"prefab", "id", "name", "tag", "active", "transform", "overrides", "children"}, prefix);

        const json& p = j["prefab"];
        if (!p.is_string()) {
            problems_.push_back(prefix + "\"prefab\" must be a path string, " + got(p));
            return nullptr;
        }
        std::string error;
        std::string key = normalise(p.get<std::string>(), error);
        if (key.empty()) {
            problems_.push_back(prefix + "prefab: " + error);
            return nullptr;
        }
        if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
            std::string chain;
            for (auto& s : stack) chain += s + " -> ";
            problems_.push_back(prefix + "prefab cycle: " + chain + key);
            return nullptr;
        }
        if (stack.size() > kMaxPrefabDepth) {
            problems_.push_back(prefix + "prefabs are nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
            return nullptr;
        }
        bool reported = false;
        const json* doc = document(key, error, reported);
        if (!doc) {
            if (!reported) problems_.push_back(prefix + "prefab \"" + key + "\": " + error);
            return nullptr;
        }
        const Source& inner = sources_.emplace_back(Source{key + " (instance \"" + (shownId.empty() ? name : full) + "\" in " + top_->label + ")"});
        const json* roots = rootList(*doc, inner, true);
        if (!roots) return nullptr;

        stack.push_back(key);
        Record* made = object((*roots)[0], full, inner, parent, depth, stack);
        stack.pop_back();
        if (!made) return nullptr;
        Record& rec = *made;
        GameObject* root = rec.object;
        if (!shownId.empty()) {
            registerId(full, {&rec, nullptr}, prefix);
            rec.id = full; // messages name the instance as the scene writes it
        }

        if (j.contains("name")) {
            if (j["name"].is_string()) root->setName(name);
            else problems_.push_back(prefix + "\"name\" must be a string, " + got(j["name"]));
        }
        const std::string here = where(src, rec) + ": ";
        header(j, *root, here);
        if (auto it = j.find("transform"); it != j.end()) {
            if (it->is_object()) transformValues(*it, rec, src, ns, true);
            else problems_.push_back(here + "\"transform\" must be a JSON object, " + got(*it));
        }
        children(j, *root, ns, src, depth, stack, here);
        if (auto it = j.find("overrides"); it != j.end()) overrides(*it, full, ns, src, here);
        return &rec;
    }

    void overrides(const json& list, const std::string& full, const std::string& ns, const Source& src, const std::string& prefix) {
        if (!list.is_object()) {
            problems_.push_back(prefix + "\"overrides\" must be a JSON object of \"innerId/ComponentType\": {fields}, " + got(list));
            return;
        }
        for (auto it = list.begin(); it != list.end(); ++it) {
            const std::string& key = it.key();
            size_t slash = key.rfind('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == key.size()) {
                problems_.push_back(prefix + "override \"" + key + "\": write it as \"innerObjectId/ComponentType\"");
                continue;
            }
            std::string inner = key.substr(0, slash), typeName = key.substr(slash + 1);
            const Target* t = lookup(full, inner);
            if (!t || t->component) {
                problems_.push_back(prefix + "override \"" + key + "\": the prefab has no object with id \"" + inner + "\"");
                continue;
            }
            const ComponentType* type = ComponentRegistry::instance().find(typeName);
            if (!type) {
                problems_.push_back(prefix + "override \"" + key + "\": unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* comp = nullptr;
            for (auto& c : t->record->object->components())
                if (type->isInstance(c.get())) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                problems_.push_back(where(src, *t->record) + ": override \"" + key + "\": the object has no " + typeName + " component");
                continue;
            }
            if (!it->is_object()) {
                problems_.push_back(where(src, *t->record, typeName) + ": an override must be a JSON object of fields, " + got(*it));
                continue;
            }
            const ComponentType* actual = ComponentRegistry::instance().typeOf(*comp);
            jobs_.push_back({comp, actual ? actual : type, &*it, &ns, t->record, &src});
        }
    }

    // ---------------------------------------------------------------- field values

    void applyFields(const Job& job) {
        std::string path;
        for (auto it = job.fields->begin(); it != job.fields->end(); ++it) {
            const FieldInfo* f = job.type->field(it.key());
            if (!f) {
                problems_.push_back(where(*job.source, *job.record, job.type->name, it.key()) + ": " + job.type->name +
                                    " has no such field (" + fieldNames(*job.type) + ")");
                continue;
            }
            path = it.key();
            value(*f->type, f->address(*job.component), *it, job, path);
        }
    }

    void fail(const Job& job, const std::string& path, const std::string& message) {
        problems_.push_back(where(*job.source, *job.record, job.type->name, path) + ": " + message);
    }

    void value(const FieldType& t, void* at, const json& v, const Job& job, std::string& path) {
        std::string error;
        switch (t.kind) {
            case FieldKind::Int: {
                int64_t i = 0;
                if (readInteger(v, INT_MIN, INT_MAX, i, error)) *static_cast<int*>(at) = static_cast<int>(i);
                break;
            }
            case FieldKind::Enum: {
                int64_t i = 0;
                if (readInteger(v, INT_MIN, INT_MAX, i, error)) t.setInt(at, i);
                break;
            }
            case FieldKind::Float: readFloat(v, *static_cast<float*>(at), error); break;
            case FieldKind::Bool:
                if (v.is_boolean()) *static_cast<bool*>(at) = v.get<bool>();
                else error = "expected true or false, " + got(v);
                break;
            case FieldKind::String:
                if (v.is_string()) *static_cast<std::string*>(at) = v.get<std::string>();
                else error = "expected a string, " + got(v);
                break;
            case FieldKind::Vec2: vector<Vec2, 2>(v, at, error); break;
            case FieldKind::Vec3: vector<Vec3, 3>(v, at, error); break;
            case FieldKind::Vec4: vector<Vec4, 4>(v, at, error); break;
            case FieldKind::Color: readColor(v, *static_cast<Color*>(at), error); break;
            case FieldKind::List: {
                if (!v.is_array()) {
                    error = "expected a list of " + describe(*t.element) + ", " + got(v);
                    break;
                }
                t.resize(at, v.size());
                size_t base = path.size();
                for (size_t i = 0; i < v.size(); ++i) {
                    path.append("[").append(std::to_string(i)).append("]");
                    value(*t.element, t.at(at, i), v[i], job, path);
                    path.resize(base);
                }
                break;
            }
            case FieldKind::Record: record(t, at, v, job, path, error); break;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                Object* target = nullptr;
                if (reference(t, v, *job.ns, target, error)) t.setRef(at, target);
                break;
            }
            case FieldKind::Event: event(*static_cast<SceneEvent*>(at), v, job, path); break;
            case FieldKind::Asset: {
                if (v.is_null()) {
                    t.setAsset(at, nullptr);
                } else if (!v.is_string()) {
                    error = "expected an asset path string or null, " + got(v);
                } else if (auto asset = assets_.load(t.assetKind, dir_, v.get_ref<const std::string&>(), error)) {
                    if (t.accepts(asset.get())) t.setAsset(at, std::move(asset));
                    else error = "the loader of kind \"" + t.assetKind + "\" made a different class of asset for " + shown(v);
                }
                break;
            }
        }
        if (!error.empty()) fail(job, path, error);
    }

    void record(const FieldType& t, void* at, const json& v, const Job& job, std::string& path, std::string& error) {
        if (!v.is_object()) {
            error = "expected a JSON object of " + memberNames(t) + ", " + got(v);
            return;
        }
        size_t base = path.size();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const RecordMember* m = nullptr;
            for (const RecordMember& candidate : t.members)
                if (candidate.name == it.key()) m = &candidate;
            path.append(".").append(it.key());
            if (!m) fail(job, path, "no such member (" + memberNames(t) + ")");
            else value(*m->type, m->address(at), *it, job, path);
            path.resize(base);
        }
    }

    static std::string memberNames(const FieldType& t) {
        std::string out;
        for (const RecordMember& m : t.members) out += (out.empty() ? "" : ", ") + m.name;
        return out;
    }

    template <class V, int N>
    static void vector(const json& v, void* at, std::string& error) {
        float f[N];
        if (!readFloats(v, N, N, f, error)) return;
        V& out = *static_cast<V*>(at);
        for (int i = 0; i < N; ++i) out[i] = f[i];
    }

    // The object named by {"ref": id} (null allowed); false with `error` set when it cannot be found.
    const Target* refTarget(const json& v, const std::string& ns, bool& isNull, std::string& error, std::string* componentName) {
        isNull = v.is_null();
        if (isNull) return nullptr;
        auto r = v.is_object() ? v.find("ref") : v.end();
        if (!v.is_object() || r == v.end() || !r->is_string()) {
            error = "expected a reference {\"ref\": \"id\"} or null, " + got(v);
            return nullptr;
        }
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "ref" && !(componentName && it.key() == "component")) {
                error = "unknown key \"" + it.key() + "\" in a reference";
                return nullptr;
            }
        if (componentName) {
            if (auto c = v.find("component"); c != v.end()) {
                if (!c->is_string()) {
                    error = "\"component\" must be a type name, " + got(*c);
                    return nullptr;
                }
                *componentName = c->get<std::string>();
            }
        }
        const std::string& id = r->get_ref<const std::string&>();
        const Target* t = lookup(ns, id);
        if (!t) error = "no object with id \"" + qualify(ns, id) + "\"";
        return t;
    }

    bool reference(const FieldType& t, const json& v, const std::string& ns, Object*& out, std::string& error) {
        bool isNull = false;
        std::string componentName;
        const Target* target = refTarget(v, ns, isNull, error, t.kind == FieldKind::ComponentRef ? &componentName : nullptr);
        if (isNull) {
            out = nullptr;
            return true;
        }
        if (!target) return false;
        if (t.kind == FieldKind::ObjectRef) {
            out = target->record->object;
            return true;
        }
        if (target->component) {
            if (!componentName.empty()) {
                error = "\"component\" cannot be given with a component id";
                return false;
            }
            if (!t.accepts(target->component)) {
                const ComponentType* ct = ComponentRegistry::instance().typeOf(*target->component);
                error = "id \"" + target->record->id + "\" names a " + (ct ? ct->name : std::string("component")) +
                        ", which is not a " + describe(t);
                return false;
            }
            out = target->component;
            return true;
        }
        const ComponentType* only = nullptr;
        if (!componentName.empty()) {
            only = ComponentRegistry::instance().find(componentName);
            if (!only) {
                error = "unknown component type \"" + componentName + "\"";
                return false;
            }
        }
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

    void event(SceneEvent& e, const json& v, const Job& job, std::string& path) {
        e.listeners.clear();
        if (!v.is_array()) {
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

    bool listener(const json& v, const std::string& ns, EventListener& l, std::string& error) {
        if (!v.is_object()) {
            error = "a listener must be a JSON object {\"target\", \"action\", \"arg\"}, " + got(v);
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "target" && it.key() != "action" && it.key() != "arg") {
                error = "unknown key \"" + it.key() + "\" in a listener (allowed: target, action, arg)";
                return false;
            }
        auto t = v.find("target");
        auto a = v.find("action");
        if (t == v.end() || !t->is_string()) {
            error = "a listener needs a \"target\" object id";
            return false;
        }
        if (a == v.end() || !a->is_string()) {
            error = "a listener needs an \"action\" \"Type.Method\"";
            return false;
        }
        const Target* target = lookup(ns, t->get_ref<const std::string&>());
        if (!target) {
            error = "listener target: no object with id \"" + qualify(ns, t->get_ref<const std::string&>()) + "\"";
            return false;
        }
        const std::string& action = a->get_ref<const std::string&>();
        size_t dot = action.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == action.size()) {
            error = "action \"" + action + "\" must be written \"Type.Method\"";
            return false;
        }
        l.component = action.substr(0, dot);
        l.method = action.substr(dot + 1);
        GameObject& o = *target->record->object;
        l.target.reset(&o);
        ArgKind kind = ArgKind::None;
        if (l.component == "GameObject") {
            if (l.method != "SetActive") {
                error = "action \"" + action + "\": GameObject has only the method SetActive";
                return false;
            }
            kind = ArgKind::Bool;
        } else {
            const ComponentType* type = ComponentRegistry::instance().find(l.component);
            if (!type) {
                error = "action \"" + action + "\": unknown component type \"" + l.component + "\"";
                return false;
            }
            const MethodInfo* m = type->method(l.method);
            if (!m) {
                error = "action \"" + action + "\": " + l.component + " has no bindable method \"" + l.method + "\" (" +
                        methodNames(*type) + ")";
                return false;
            }
            bool has = false;
            for (auto& c : o.components()) has = has || type->isInstance(c.get());
            if (!has) {
                error = "action \"" + action + "\": target \"" + o.name() + "\" (id " + target->record->id + ") has no " +
                        l.component + " component";
                return false;
            }
            kind = m->arg;
        }
        auto arg = v.find("arg");
        l.arg.kind = kind;
        const std::string argPrefix = "action \"" + action + "\" takes " + argName(kind) + ": ";
        if (kind == ArgKind::None) {
            if (arg != v.end() && !arg->is_null()) {
                error = argPrefix + got(*arg);
                return false;
            }
            return true;
        }
        if (arg == v.end()) {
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
                if (arg->is_boolean()) l.arg.b = arg->get<bool>();
                else error = argPrefix + got(*arg);
                break;
            case ArgKind::String:
                if (arg->is_string()) l.arg.s = arg->get<std::string>();
                else error = argPrefix + got(*arg);
                break;
            case ArgKind::Object: {
                bool isNull = false;
                const Target* r = refTarget(*arg, ns, isNull, why, nullptr);
                if (r) l.arg.object.reset(r->record->object);
                else if (!isNull) error = argPrefix + why;
                break;
            }
            case ArgKind::None: break;
        }
        return error.empty();
    }

    struct Doc {
        std::unique_ptr<json> doc;
        std::string error;
    };

    const std::filesystem::path& dir_;
    AssetLibrary& assets_;
    Scene& scene_;
    std::vector<std::string>& problems_;
    const Source* top_ = nullptr;
    const std::string empty_;
    int anonymous_ = 0;
    std::map<std::string, Doc> docs_;
    std::deque<Source> sources_;
    std::deque<std::string> namespaces_; // jobs point at these
    std::deque<Record> records_;
    std::unordered_map<std::string, Target> ids_;
    std::vector<Job> jobs_;
};

template <class F>
auto guarded(const std::string& file, std::vector<std::string>& problems, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& e) {
        problems.push_back(file + ": internal error while reading: " + e.what());
    } catch (...) {
        problems.push_back(file + ": internal error while reading");
    }
    return {};
}

} // namespace

SceneReader::SceneReader(std::filesystem::path assetsDir, AssetLibrary& assets)
    : assetsDir_(std::move(assetsDir)), assets_(&assets) {}

bool SceneReader::readScene(Scene& scene, const std::string& file, std::vector<std::string>& problems) const {
    size_t before = problems.size();
    guarded(file, problems, [&] { return Build(assetsDir_, *assets_, scene, problems).read(file, false); });
    return problems.size() == before;
}

GameObject* SceneReader::readPrefab(Scene& scene, const std::string& file, std::vector<std::string>& problems) const {
    return guarded(file, problems, [&] { return Build(assetsDir_, *assets_, scene, problems).read(file, true); });
}

} // namespace engine
