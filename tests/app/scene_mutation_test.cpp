// The game's own scenes and prefabs, broken one small way at a time: every broken file must say
// why in a line that names the file, the object and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/scene_io/check_scenes.h"

namespace coachline {
namespace {

using nlohmann::json;

// The macro must expand to a string literal, because it is joined to "/assets" by literal
// concatenation.
const std::filesystem::path kAssets = COACHLINE_SOURCE_DIR "/assets";

// Every scene and prefab the game ships, relative to the assets folder.
std::vector<std::string> shippedFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"scenes", "prefabs"})
        for (auto& e : std::filesystem::recursive_directory_iterator(kAssets / folder))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files.push_back(std::filesystem::relative(e.path(), kAssets).generic_string());
    // Directory iteration has no fixed order. The test hands out seeds in list order, so without
    // sorting the same file could get other mutations on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which json::parse then rejects.
std::string readFile(const std::string& file) {
    std::ifstream in(kAssets / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A small repeatable source of choices (the same mutations on every run).
class Choices {
public:
    // The arithmetic is unsigned and wraps modulo 2^64, which is what the generator relies on.
    explicit Choices(uint64_t seed) : state_(seed * 6364136223846793005u + 1442695040888963407u) {}
    // The low bits of such a generator repeat after short cycles, so the upper 31 are used. An n
    // of 0 gives 0 instead of dividing by zero, but that is no valid index into an empty list.
    size_t below(size_t n) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return n == 0 ? 0 : static_cast<size_t>((state_ >> 33) % n);
    }

private:
    uint64_t state_;
};

// Places in a file a mutation can touch.
struct ObjectSite {
    // Points into File::doc, so a change made through it shows up when the document is dumped.
    json* object;
    std::string name; // as messages show it
};
struct FieldSite {
    json* object;
    std::string objectName;
    json* component;
    std::string field;
};

// Has to follow the names the checker prints, since the result is searched for in its messages: an
// object without a string name is "prefab instance" if it has a "prefab" key and "GameObject"
// otherwise.
std::string nameOf(const json& o) {
    if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    return o.contains("prefab") ? "prefab instance" : "GameObject";
}

// Walks the tree parent first, adding each object and, for objects that are not prefab instances,
// one entry per component field. An instance still counts as an object and its children are still
// visited.
void collect(json& list, std::vector<ObjectSite>& objects, std::vector<FieldSite>& fields) {
    if (!list.is_array()) return;
    for (auto& o : list) {
        if (!o.is_object()) continue;
        objects.push_back({&o, nameOf(o)});
        if (o.contains("components") && !o.contains("prefab"))
            for (auto& c : o["components"])
                if (c.contains("fields"))
                    for (auto& [key, value] : c["fields"].items()) fields.push_back({&o, nameOf(o), &c, key});
        if (o.contains("children")) collect(o["children"], objects, fields);
    }
}

// Every {"ref": id} in a value, and every listener target.
void collectRefs(json& v, std::vector<json*>& refs) {
    if (v.is_object()) {
        // The address of the id string is stored, not a copy, so a mutator can overwrite the
        // reference in place.
        if (v.contains("ref") && v["ref"].is_string()) refs.push_back(&v["ref"]);
        // A "target" counts only beside an "action", the pair that marks a listener; any other
        // "target" string is left alone.
        if (v.contains("target") && v["target"].is_string() && v.contains("action")) refs.push_back(&v["target"]);
        for (auto& [key, value] : v.items()) collectRefs(value, refs);
    } else if (v.is_array()) {
        for (auto& e : v) collectRefs(e, refs);
    }
}

// One broken copy of a file and what its message must hold.
struct Mutant {
    std::string text;
    // All of these must appear in one and the same reported line.
    std::vector<std::string> fragments;
};

struct File {
    std::string name;
    // The site and reference lists below hold pointers into this document, so they are filled
    // after it is parsed, and a copied File would still point into the first one.
    json doc;
    std::vector<ObjectSite> objects;
    std::vector<FieldSite> fields;
    std::vector<json*> refs;
};

using Mutator = std::function<std::optional<Mutant>(File& f, Choices& pick)>;

std::string objectPart(const std::string& name) { return "object \"" + name + "\""; }
// How a message names an object after it is built: an instance without a name of its own takes
// its prefab root's, which this file does not say.
std::string shownAs(const ObjectSite& s) {
    // The shortened form ends at the opening quote, so it matches whatever name follows.
    return s.object->contains("prefab") && !s.object->contains("name") ? std::string("object \"") : objectPart(s.name);
}
std::string fieldPart(const std::string& field) { return "field \"" + field + "\""; }

// A value of another kind than `v`, which no field that took `v` accepts.
json otherKind(const json& v) {
    if (v.is_string()) return json::array();
    // Covers integers and floats. A JSON boolean is not a number to this library, so it falls
    // through to the next line.
    if (v.is_number()) return "x";
    if (v.is_boolean()) return 0;
    return 7;
}

struct Kind {
    const char* name;
    Mutator mutate;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Built on the first call and then shared. A mutator changes the File it is given and returns the
// broken text with the expected fragments, or nullopt if the file has no place for its kind of
// fault.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table{
        {"CutFile",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::string text = f.doc.dump(1);
             // The cut falls from 1 to size - 2, so at least one character stays and at least the
             // last two go. For 100 characters that is 1 to 98. The indented dump ends in a
             // newline and a closing brace, so the result is always incomplete.
             size_t at = 1 + pick.below(text.size() - 2);
             return Mutant{text.substr(0, at), {f.name + ": line ", "bad JSON"}};
         }},
        {"FieldOfAnotherKind",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             if (f.fields.empty()) return std::nullopt;
             FieldSite& s = f.fields[pick.below(f.fields.size())];
             json& value = (*s.component)["fields"][s.field];
             value = otherKind(value);
             return Mutant{f.doc.dump(1), {f.name + ": ", objectPart(s.objectName), fieldPart(s.field)}};
         }},
        {"UnknownField",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             if (f.fields.empty()) return std::nullopt;
             FieldSite& s = f.fields[pick.below(f.fields.size())];
             json& fields = (*s.component)["fields"];
             // The value moves over unchanged, so the name is the only thing wrong with the field.
             fields[s.field + "Typo"] = fields[s.field];
             fields.erase(s.field);
             return Mutant{f.doc.dump(1), {objectPart(s.objectName), fieldPart(s.field + "Typo"), "has no such field"}};
         }},
        {"UnknownComponentType",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<std::pair<ObjectSite*, json*>> components;
             // Gathered from the objects and not from f.fields, which would miss components that
             // have no fields.
             for (auto& o : f.objects)
                 if (o.object->contains("components"))
                     for (auto& c : (*o.object)["components"]) components.push_back({&o, &c});
             if (components.empty()) return std::nullopt;
             auto [site, c] = components[pick.below(components.size())];
             (*c)["type"] = "Nonexistent";
             return Mutant{f.doc.dump(1), {objectPart(site->name), "component Nonexistent: unknown component type"}};
         }},
        {"ComponentWithoutType",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<std::pair<ObjectSite*, json*>> components;
             for (auto& o : f.objects)
                 if (o.object->contains("components"))
                     for (auto& c : (*o.object)["components"]) components.push_back({&o, &c});
             if (components.empty()) return std::nullopt;
             auto [site, c] = components[pick.below(components.size())];
             c->erase("type");
             return Mutant{f.doc.dump(1), {objectPart(site->name), "needs a \"type\""}};
         }},
        {"DuplicateId",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<ObjectSite*> withId;
             for (auto& o : f.objects)
                 if (o.object->contains("id")) withId.push_back(&o);
             if (withId.size() < 2) return std::nullopt;
             ObjectSite* from = withId[pick.below(withId.size())];
             ObjectSite* to = withId[pick.below(withId.size())];
             // If both picks fall on the same object, the next one is taken, wrapping at the end:
             // with three ids and a pick of index 2, (2 + 1) % 3 gives index 0. The check for at
             // least two ids ensures that this is a different object.
             if (from == to) to = withId[(std::find(withId.begin(), withId.end(), from) - withId.begin() + 1) % withId.size()];
             std::string id = (*from->object)["id"];
             (*to->object)["id"] = id;
             return Mutant{f.doc.dump(1), {f.name + ": ", "duplicate id \"" + id + "\""}};
         }},
        {"DanglingReference",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             if (f.refs.empty()) return std::nullopt;
             json& ref = *f.refs[pick.below(f.refs.size())];
             std::string gone = ref.get<std::string>() + "_gone";
             ref = gone;
             // The id is matched in two pieces, so a message that puts something between the
             // opening quote and the id still passes.
             return Mutant{f.doc.dump(1), {f.name, "no object with id \"", gone + "\""}};
         }},
        {"ReferencedIdDropped",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<std::string> used;
             // Only ids that some reference in this file uses are worth dropping; removing an
             // unused one would break nothing. The reference itself stays and is left pointing
             // nowhere.
             for (json* r : f.refs) used.push_back(r->get<std::string>());
             std::vector<ObjectSite*> referenced;
             for (auto& o : f.objects)
                 if (o.object->contains("id") && std::count(used.begin(), used.end(), (*o.object)["id"].get<std::string>()))
                     referenced.push_back(&o);
             if (referenced.empty()) return std::nullopt;
             ObjectSite* site = referenced[pick.below(referenced.size())];
             std::string id = (*site->object)["id"];
             site->object->erase("id");
             return Mutant{f.doc.dump(1), {f.name, "no object with id \"" + id + "\""}};
         }},
        {"RepeatedKey",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             // JSON itself allows a key twice; the file would then say two things at once
             std::string text = f.doc.dump(1);
             std::vector<size_t> names;
             // Works on the dumped text because a json object in memory holds one value per key.
             // The pattern relies on the space that an indented dump puts after the colon.
             for (size_t at = text.find("\"name\": "); at != std::string::npos; at = text.find("\"name\": ", at + 1)) names.push_back(at);
             if (names.empty()) return std::nullopt;
             // The insertion keeps the syntax valid, giving "name": "Twice", "name": followed by
             // the old value, so only the repetition can be at fault.
             text.insert(names[pick.below(names.size())], "\"name\": \"Twice\", ");
             return Mutant{text, {f.name + ": ", "key \"name\" is written more than once"}};
         }},
        {"BadPosition",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             // Any object will do, as operator[] creates a missing "transform" on the way to
             // "position".
             ObjectSite& s = f.objects[pick.below(f.objects.size())];
             (*s.object)["transform"]["position"] = json::array({1, 2});
             return Mutant{f.doc.dump(1), {f.name + ": ", shownAs(s), "field \"position\"", "expected a list of 3 numbers"}};
         }},
        {"ChildrenNotAList",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             // An existing list of children is replaced, and an object without children gains the
             // wrong value.
             ObjectSite& s = f.objects[pick.below(f.objects.size())];
             (*s.object)["children"] = json::object();
             return Mutant{f.doc.dump(1), {f.name + ": ", shownAs(s), "\"children\" must be a list"}};
         }},
        {"ListenerMethodUnknown",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<json*> actions;
             // A std::function is used because the lambda calls itself, which it does through the
             // captured reference.
             std::function<void(json&)> find = [&](json& v) {
                 if (v.is_object()) {
                     if (v.contains("action") && v["action"].is_string()) actions.push_back(&v["action"]);
                     for (auto& [key, value] : v.items()) find(value);
                 } else if (v.is_array()) {
                     for (auto& e : v) find(e);
                 }
             };
             find(f.doc);
             if (actions.empty()) return std::nullopt;
             json& action = *actions[pick.below(actions.size())];
             std::string a = action;
             // rfind with position 0 tests for a prefix. When the picked action starts with
             // "GameObject.", this attempt gives no mutant, even if the file has other actions.
             if (a.rfind("GameObject.", 0) == 0) return std::nullopt;
             action = a + "Typo";
             return Mutant{f.doc.dump(1), {f.name, "action \"" + a + "Typo\"", "has no bindable method"}};
         }},
        {"MissingPrefab",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             std::vector<ObjectSite*> instances;
             for (auto& o : f.objects)
                 if (o.object->contains("prefab")) instances.push_back(&o);
             if (instances.empty()) return std::nullopt;
             // The substituted path must never become a real prefab, or this fault disappears.
             ObjectSite* s = instances[pick.below(instances.size())];
             (*s->object)["prefab"] = "prefabs/none.json";
             return Mutant{f.doc.dump(1), {f.name + ": ", objectPart(s->name), "prefab \"prefabs/none.json\"", "not found"}};
         }},
        {"DeeplyNestedValue",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             if (f.fields.empty()) return std::nullopt;
             FieldSite& s = f.fields[pick.below(f.fields.size())];
             (*s.component)["fields"][s.field] = "DEEP";
             // The marker is swapped in the text for 50,000 nested arrays, so no json value of
             // that depth is ever built here. The 6 below is the length of DEEP with its two
             // quotes.
             std::string text = f.doc.dump(1);
             size_t at = text.find("\"DEEP\"");
             text.replace(at, 6, std::string(50000, '[') + std::string(50000, ']'));
             return Mutant{text, {objectPart(s.objectName), fieldPart(s.field), "nested more than"}};
         }},
        {"EmptyLevelList",
         [](File& f, Choices& pick) -> std::optional<Mutant> {
             static const char* lists[] = {"DayLevels", "Nightlevels", "Racinglevels", "players"};
             // The "players" field serves to find a GamePlay component, and the list that is
             // emptied may be any of the four. The 4 passed to below must match the length of the
             // array.
             for (auto& s : f.fields)
                 if ((*s.component)["type"] == "GamePlay" && s.field == "players") {
                     std::string list = lists[pick.below(4)];
                     (*s.component)["fields"][list] = json::array();
                     return Mutant{f.doc.dump(1), {objectPart(s.objectName), "component GamePlay", fieldPart(list), "no object for any"}};
                 }
             return std::nullopt;
         }},
    };
    return table;
}

constexpr int kMutantsPerFile = 3; // per kind and file, at places picked the same way every run

class SceneMutation : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // Without the registered types, every component would be reported as unknown and hide the
        // fault being tested.
        registerAllComponents();
        engine::Console::setEcho(false);
    }
};

TEST_P(SceneMutation, EveryBrokenFileSaysWhy) {
    const Kind& kind = GetParam();
    int made = 0;
    // Seeds run on from the hash of the kind's name, one per attempt, even when no mutant results.
    // Copy 1 of the third file gets the start plus 2 * 3 + 1 = 7, so adding a file shifts the
    // choices for those sorted after it.
    uint64_t seed = std::hash<std::string>{}(kind.name);
    for (auto& name : shippedFiles()) {
        for (int i = 0; i < kMutantsPerFile; ++i) {
            Choices pick(seed++);
            // Parsed afresh for each attempt, because mutators alter the document in place.
            File f{name, json::parse(readFile(name)), {}, {}, {}};
            collect(f.doc["objects"], f.objects, f.fields);
            collectRefs(f.doc, f.refs);
            auto mutant = kind.mutate(f, pick);
            if (!mutant) continue;
            ++made;
            auto problems = engine::checkSceneText(kAssets, name, mutant->text); // the unbroken files read cleanly: ShippedAsset
            std::string all;
            // Clipped so that one very long line cannot flood the failure output.
            for (auto& p : problems) all += p.substr(0, 300) + "\n";
            ASSERT_FALSE(problems.empty()) << name << " #" << i << " read cleanly";
            // One line has to hold every fragment; pieces spread over several lines do not count,
            // though further lines may be reported as well.
            bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
                return std::all_of(mutant->fragments.begin(), mutant->fragments.end(),
                                   [&](const std::string& part) { return line.find(part) != std::string::npos; });
            });
            EXPECT_TRUE(found) << name << " #" << i << ": no line with all of: " << ::testing::PrintToString(mutant->fragments) << "\n" << all;
            for (auto& line : problems) {
                // a fault met inside a prefab instance names the prefab first and then the instance in this file
                bool named = line.rfind(name, 0) == 0 || line.find(" in " + name + "): ") != std::string::npos;
                EXPECT_TRUE(named) << "a line that does not name the file first: " << line.substr(0, 300);
                EXPECT_EQ(line.find('\n'), std::string::npos) << line.substr(0, 300);
            }
        }
    }
    // Without this, a kind that finds no place in any file would pass having tested nothing.
    EXPECT_GT(made, 0) << "no file of the game has a place for this mutation";
}

// The kind's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SceneMutation, ::testing::ValuesIn(kinds()), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace coachline
