/*
 * Feeds broken scene files to SceneReader and checks the problem lines it reports. Two tables of
 * cases, one of ordinary mistakes and one of oversized, deeply nested or repeated input, go
 * through the same path: the text is written to scenes/broken.json, read into a fresh scene, and
 * the returned lines are searched for one that holds all the expected fragments. Separate tests
 * cover several problems in one file, nesting, size limits and bad scene paths. The small helpers
 * at the top build the JSON, and the expected messages depend on the ids, names and line breaks
 * they use.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene_io/scene_reader.h"
#include "tests/engine/scene_io/scene_io_fixture.h"

namespace sceneio_test {
namespace {

// Matches the object that panel() builds, so a change to the id, name or component type there must
// be made here too. A case appends the quoted field name.
const std::string kWhere = "scenes/broken.json: object \"Panel\" (id p), component Probe, field ";

// A panel with a Probe whose fields are `fields`, next to a button with a Receiver.
std::string panel(const std::string& fields) {
    return R"({"objects": [
        {"id": "p", "name": "Panel", "components": [{"type": "Probe", "id": "probe_c", "fields": )" + fields + R"(}]},
        {"id": "btn", "name": "Button", "components": [{"type": "Receiver"}, {"type": "Marker"}]}
    ]})";
}

// `body` may hold several listeners separated by commas; they are then reported as onFire[0],
// onFire[1] and so on.
std::string listener(const std::string& body) { return panel(R"({"onFire": [)" + body + "]}"); }

// Takes one or more root objects separated by commas and adds no line break.
std::string instance(const std::string& body) { return R"({"objects": [)" + body + "]}"; }

// The name becomes part of the gtest test name, so it must be unique within its table and made of
// letters and digits.
struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> fragments; // all on one line
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it, a failing case would be printed as raw bytes rather than by name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Built on the first call. The rows use kWhere, which is defined earlier in the same file and is
// therefore constructed before the table, even if the call comes during static initialization.
const std::vector<Case>& cases() {
    // The number rows sit past different limits. 4294967296 is 2^32, too big for 32 bits;
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit value but not a signed one,
    // so it must not wrap to -1. 1e300 fits a double but not a float and is reported against the
    // field, while 1e999 fits neither, so the parser refuses it with a line and column before any
    // field is known.
    static const std::vector<Case> table{
        {"BadJson", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", {"scenes/broken.json: line 3, column", "bad JSON"}},
        {"BadUtf8", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}", {"scenes/broken.json: line 1", "bad JSON", "UTF-8"}},
        {"NotAnObject", "[1, 2]", {"scenes/broken.json: the file must be a JSON object"}},
        {"NoObjectsList", R"({"objects": 3})", {"scenes/broken.json: the file needs an \"objects\" list"}},
        {"EntryNotObject", R"({"objects": [7]})", {"scenes/broken.json", "must be a JSON object", "7"}},
        {"UnknownComponentType", instance(R"({"id": "p", "name": "Panel", "components": [{"type": "Nope"}]})"),
         {"scenes/broken.json: object \"Panel\" (id p), component Nope: unknown component type"}},
        {"ComponentWithoutType", instance(R"({"id": "p", "name": "Panel", "components": [{"fields": {}}]})"),
         {"object \"Panel\" (id p)", "needs a \"type\""}},
        {"UnknownField", panel(R"({"cuont": 1})"), {kWhere + "\"cuont\": Probe has no such field", "count"}},
        {"StringIntoInt", panel(R"({"count": "3"})"), {kWhere + "\"count\"", "expected an integer", "\"3\""}},
        {"FloatIntoInt", panel(R"({"count": 2.5})"), {kWhere + "\"count\"", "expected an integer", "2.5"}},
        {"IntTooLarge", panel(R"({"count": 4294967296})"), {kWhere + "\"count\"", "out of range"}},
        {"IntTooNegative", panel(R"({"count": -9999999999})"), {kWhere + "\"count\"", "out of range"}},
        {"UnsignedTooLarge", panel(R"({"count": 18446744073709551615})"), {kWhere + "\"count\"", "out of range"}},
        {"EnumTooLarge", panel(R"({"mode": 3000000000})"), {kWhere + "\"mode\"", "out of range"}},
        {"FloatOutOfRange", panel(R"({"speed": 1e300})"), {kWhere + "\"speed\"", "out of range for a float"}},
        {"FloatInfinite", panel(R"({"speed": 1e999})"), {"scenes/broken.json: line 2, column", "number out of range '1e999'"}},
        {"BoolFromInt", panel(R"({"flag": 1})"), {kWhere + "\"flag\"", "expected true or false"}},
        {"StringFromNumber", panel(R"({"label": 5})"), {kWhere + "\"label\"", "expected a string"}},
        {"VectorTooShort", panel(R"({"v3": [1, 2]})"), {kWhere + "\"v3\"", "list of 3 numbers"}},
        {"VectorElementNotNumber", panel(R"({"v2": [1, "y"]})"), {kWhere + "\"v2\"", "element 1", "expected a number"}},
        {"ColourBadHex", panel(R"({"tint": "#12345"})"), {kWhere + "\"tint\"", "#rrggbb"}},
        {"ColourOutOfRange", panel(R"({"tint": [2, 0, 0]})"), {kWhere + "\"tint\"", "from 0 to 1"}},
        {"ListNotArray", panel(R"({"ints": 4})"), {kWhere + "\"ints\"", "expected a list of int"}},
        {"ListElementWrong", panel(R"({"ints": [1, "x"]})"), {kWhere + "\"ints[1]\"", "expected an integer"}},
        {"NestedListElementWrong", panel(R"({"points": [[1, 2, 3], [1, 2]]})"), {kWhere + "\"points[1]\"", "list of 3 numbers"}},
        {"DanglingObjectRef", panel(R"({"other": {"ref": "ok_btn"}})"), {kWhere + "\"other\": no object with id \"ok_btn\""}},
        {"DanglingRefInList", panel(R"({"others": [{"ref": "btn"}, {"ref": "gone"}]})"), {kWhere + "\"others[1]\"", "no object with id \"gone\""}},
        {"RefNotAnObject", panel(R"({"other": "btn"})"), {kWhere + "\"other\"", "expected a reference {\"ref\": \"id\"}"}},
        {"RefUnknownKey", panel(R"({"marker": {"ref": "btn", "comp": "Marker"}})"), {kWhere + "\"marker\"", "unknown key \"comp\""}},
        {"ComponentMissingOnTarget", panel(R"({"receiver": {"ref": "p"}})"),
         {kWhere + "\"receiver\"", "object \"Panel\" (id p) has no component for ref<Receiver>"}},
        {"ComponentIdOfWrongType", panel(R"({"marker": {"ref": "probe_c"}})"), {kWhere + "\"marker\"", "names a Probe", "not a ref<Marker>"}},
        {"ComponentPickUnknownType", panel(R"({"marker": {"ref": "btn", "component": "Nope"}})"),
         {kWhere + "\"marker\"", "unknown component type \"Nope\""}},
        {"DuplicateObjectId", instance(R"({"id": "p", "name": "Panel"}, {"id": "p", "name": "Other"})"),
         {"scenes/broken.json: object \"Other\" (id p): duplicate id \"p\"", "\"Panel\""}},
        {"DuplicateIdOfComponent",
         instance(R"({"id": "p", "name": "Panel", "components": [{"type": "Marker", "id": "p"}]})"),
         {"object \"Panel\" (id p), component Marker", "duplicate id \"p\""}},
        {"IdWithSlash", instance(R"({"id": "a/b", "name": "Panel"})"), {"object \"Panel\"", "may not contain '/'"}},
        {"UnknownObjectKey", instance(R"({"id": "p", "name": "Panel", "nmae": "x"})"),
         {"object \"Panel\" (id p): unknown key \"nmae\""}},
        {"ActiveNotBool", instance(R"({"id": "p", "name": "Panel", "active": "yes"})"), {"object \"Panel\" (id p)", "\"active\""}},
        {"UnknownTransformType", instance(R"({"id": "p", "name": "Panel", "transform": {"type": "Nope"}})"),
         {"object \"Panel\" (id p)", "unknown transform type \"Nope\""}},
        {"TransformTypeNotTransform", instance(R"({"id": "p", "name": "Panel", "transform": {"type": "Probe"}})"),
         {"object \"Panel\" (id p)", "\"Probe\" is not a transform type"}},
        {"TransformPositionWrong", instance(R"({"id": "p", "name": "Panel", "transform": {"position": [1, 2, "z"]}})"),
         {"object \"Panel\" (id p), component Transform, field \"position\"", "expected a number"}},
        {"TransformUnknownField",
         instance(R"({"id": "p", "name": "Panel", "transform": {"type": "PanelTransform", "fields": {"width": 3}}})"),
         {"object \"Panel\" (id p), component PanelTransform, field \"width\"", "no such field"}},
        {"TransformListedAsComponent", instance(R"({"id": "p", "name": "Panel", "components": [{"type": "PanelTransform"}]})"),
         {"component PanelTransform", "goes in the object's \"transform\""}},
        {"PrefabMissing", instance(R"({"prefab": "prefabs/none.json", "id": "x", "name": "Spot"})"),
         {"scenes/broken.json: object \"Spot\" (id x)", "prefab \"prefabs/none.json\"", "not found"}},
        {"PrefabSelfCycle", instance(R"({"prefab": "prefabs/self.json", "id": "x"})"), {"prefab cycle", "prefabs/self.json -> prefabs/self.json"}},
        {"PrefabIndirectCycle", instance(R"({"prefab": "prefabs/a.json", "id": "x"})"),
         {"prefab cycle: scenes/broken.json -> prefabs/a.json -> prefabs/b.json -> prefabs/a.json"}},
        {"PrefabTwoRoots", instance(R"({"prefab": "prefabs/two.json", "id": "x"})"), {"prefabs/two.json", "exactly one root object"}},
        {"PrefabBadJson", instance(R"({"prefab": "prefabs/badjson.json", "id": "x"})"), {"prefab \"prefabs/badjson.json\"", "line 1", "bad JSON"}},
        {"PrefabPathEscapes", instance(R"({"prefab": "../outside.json", "id": "x"})"), {"(id x)", "leaves the assets folder"}},
        {"PrefabPathAbsolute", instance(R"({"prefab": "/etc/passwd", "id": "x"})"), {"(id x)", "absolute"}},
        {"PrefabInnerProblemNamesBothFiles", instance(R"({"prefab": "prefabs/dangling.json", "id": "x"})"),
         {"prefabs/dangling.json (instance \"x\" in scenes/broken.json): object \"Body\" (id x), component Probe, field \"other\"",
          "no object with id \"x/nowhere\""}},
        {"OverrideUnknownInnerId", instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"nope/Probe": {}}})"),
         {"(id pp1)", "override \"nope/Probe\"", "no object with id \"nope\""}},
        {"OverrideUnknownField", instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"fill/Probe": {"zz": 1}}})"),
         {"scenes/broken.json: object \"Fill\" (id pp1/fill), component Probe, field \"zz\"", "no such field"}},
        {"OverrideBadKey", instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"Probe": {}}})"),
         {"(id pp1)", "innerObjectId/ComponentType"}},
        {"OverrideMissingComponent", instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"fill/Receiver": {}}})"),
         {"object \"Fill\" (id pp1/fill)", "has no Receiver component"}},
        {"OverrideDanglingRef",
         instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"fill/Probe": {"other": {"ref": "fill"}}}})"),
         {"object \"Fill\" (id pp1/fill), component Probe, field \"other\"", "no object with id \"fill\""}},
        {"EventNotList", panel(R"({"onFire": {"target": "btn"}})"), {kWhere + "\"onFire\"", "list of listeners"}},
        {"EventUnknownType", listener(R"({"target": "btn", "action": "Nope.Ping"})"), {kWhere + "\"onFire[0]\"", "unknown component type \"Nope\""}},
        {"EventUnknownMethod", listener(R"({"target": "btn", "action": "Receiver.Pong"})"),
         {kWhere + "\"onFire[0]\"", "no bindable method \"Pong\"", "SetCount"}},
        {"EventMalformedAction", listener(R"({"target": "btn", "action": "Ping"})"), {kWhere + "\"onFire[0]\"", "\"Type.Method\""}},
        {"EventArgKindMismatch", listener(R"({"target": "btn", "action": "Receiver.SetCount", "arg": "x"})"),
         {kWhere + "\"onFire[0]\"", "takes an int"}},
        {"EventIntArgOutOfRange", listener(R"({"target": "btn", "action": "Receiver.SetCount", "arg": 99999999999})"),
         {kWhere + "\"onFire[0]\"", "takes an int", "out of range"}},
        {"EventFloatArgFromString", listener(R"({"target": "btn", "action": "Receiver.SetSpeed", "arg": "fast"})"),
         {kWhere + "\"onFire[0]\"", "takes a float"}},
        {"EventObjectArgDangling", listener(R"({"target": "btn", "action": "Receiver.SetTarget", "arg": {"ref": "gone"}})"),
         {kWhere + "\"onFire[0]\"", "takes an object reference", "no object with id \"gone\""}},
        {"EventArgMissing", listener(R"({"target": "btn", "action": "Receiver.SetFlag"})"), {kWhere + "\"onFire[0]\"", "\"arg\" is missing"}},
        {"EventArgForNoArgMethod", listener(R"({"target": "btn", "action": "Receiver.Ping", "arg": 1})"),
         {kWhere + "\"onFire[0]\"", "takes no argument"}},
        {"EventTargetDangling", listener(R"({"target": "nobody", "action": "Receiver.Ping"})"),
         {kWhere + "\"onFire[0]\"", "listener target: no object with id \"nobody\""}},
        {"EventTargetLacksComponent", listener(R"({"target": "p", "action": "Receiver.Ping"})"),
         {kWhere + "\"onFire[0]\"", "target \"Panel\" (id p) has no Receiver component"}},
        {"EventGameObjectOtherMethod", listener(R"({"target": "btn", "action": "GameObject.Destroy"})"),
         {kWhere + "\"onFire[0]\"", "only the method SetActive"}},
        {"EventSecondListenerBad",
         listener(R"({"target": "btn", "action": "Receiver.Ping"}, {"target": "btn", "action": "Receiver.SetLabel", "arg": 3})"),
         {kWhere + "\"onFire[1]\"", "takes a string"}},
        {"AssetMissingFile", panel(R"({"sprite": "sprites/none.txt"})"), {kWhere + "\"sprite\": asset file \"sprites/none.txt\" not found"}},
        {"AssetMissingInList", panel(R"({"sprites": ["sprites/ok.txt", "sprites/gone.txt"]})"),
         {kWhere + "\"sprites[1]\"", "\"sprites/gone.txt\" not found"}},
        {"AssetAbsolutePath", panel(R"({"sprite": "/etc/passwd"})"), {kWhere + "\"sprite\"", "absolute"}},
        {"AssetEscapes", panel(R"({"sprite": "sprites/../../secret.txt"})"), {kWhere + "\"sprite\"", "leaves the assets folder"}},
        {"AssetBackslash", panel(R"({"sprite": "sprites\\ok.txt"})"), {kWhere + "\"sprite\"", "backslashes"}},
        {"AssetUnknownKind", panel(R"({"orphan": "sprites/ok.txt"})"), {kWhere + "\"orphan\"", "no loader for asset kind \"orphan\""}},
        {"AssetLoaderFails", panel(R"({"sprite": "sprites/corrupt.txt"})"), {kWhere + "\"sprite\"", "could not be loaded", "not a sprite"}},
        {"AssetNotAPath", panel(R"({"sprite": 12})"), {kWhere + "\"sprite\"", "expected an asset path"}},
    };
    return table;
}

// gtest makes a new fixture object for each test, so files written by one case are not there for
// the next. `assets` is declared before `rt` and so is destroyed after it.
class BrokenAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test in the same process, so registering the types must bear being
        // repeated.
        registerTestTypes();
        assets.write("sprites/ok.txt", "ok");
        // The file exists but its loader refuses it, which keeps a failed load apart from a
        // missing file.
        assets.write("sprites/corrupt.txt", "corrupt");
        // Includes itself, the shortest possible cycle.
        assets.write("prefabs/self.json", R"({"objects": [{"prefab": "prefabs/self.json", "id": "again"}]})");
        // a.json and b.json include each other one level down, so the cycle shows up in children
        // and not just at the root. The chain reported starts at the scene: broken, a, b, a.
        assets.write("prefabs/a.json", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/b.json"}]}]})");
        assets.write("prefabs/b.json", R"({"objects": [{"name": "B", "children": [{"prefab": "prefabs/a.json"}]}]})");
        assets.write("prefabs/two.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})");
        // Cut off in the middle of the list, so the parser fails inside the prefab and not in the
        // scene.
        assets.write("prefabs/badjson.json", R"({"objects": [)");
        // The prefab's root takes the id of its instance, and ids inside it get that id as a
        // prefix. With an instance called x, Body is reported as id x and the reference to
        // "nowhere" as "x/nowhere".
        assets.write("prefabs/dangling.json",
                     R"({"objects": [{"id": "body", "name": "Body", "components": [{"type": "Probe", "fields": {"other": {"ref": "nowhere"}}}]}]})");
        // For an instance pp1 the child becomes pp1/fill. An override key uses the inner id, as in
        // "fill/Probe", but a reference written inside an override is looked up from the scene, so
        // a plain "fill" is not found there.
        assets.write("prefabs/pp.json",
                     R"({"objects": [{"id": "base", "name": "Base", "children": [{"id": "fill", "name": "Fill", "components": [{"type": "Probe"}]}]}]})");
    }

    // For files that must fail: the check that readScene() returns false is made here, so callers
    // look at the problem lines alone. It may be called repeatedly in a test; each call writes the
    // same path again and starts with a new scene and an empty list, while the runtime and its
    // asset library are kept.
    std::vector<std::string> read(const std::string& text) {
        assets.write("scenes/broken.json", text);
        Scene scene(rt, "broken", -1);
        std::vector<std::string> problems;
        SceneReader reader(assets.path(), rt.service<AssetLibrary>());
        EXPECT_FALSE(reader.readScene(scene, "scenes/broken.json", problems));
        return problems;
    }

    TempAssets assets;
    Runtime rt;
};

// BrokenAssets is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BrokenFile : public BrokenAssets, public ::testing::WithParamInterface<Case> {};

TEST_P(BrokenFile, GivesOneClearLine) {
    const Case& c = GetParam();
    auto problems = read(c.text);
    ASSERT_FALSE(problems.empty());
    // All the fragments must be on the same line, so a file name in one message and a field in
    // another do not pass. How many lines there are is not checked here.
    EXPECT_TRUE(anyLineHas(problems, c.fragments)) << joined(problems);
    // Some of the texts contain line breaks, which must not leak into a message.
    for (auto& line : problems) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// The lambda turns the case name into the last part of the test name, such as
// Table/BrokenFile.GivesOneClearLine/BadJson, so one case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFile, ::testing::ValuesIn(cases()), [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrokenAssets, EveryProblemOfAFileIsReported) {
    auto problems = read(R"({"objects": [
        {"id": "p", "name": "Panel", "components": [{"type": "Probe", "fields": {"count": "x", "other": {"ref": "gone"}}}]},
        {"id": "q", "name": "Second", "components": [{"type": "Nope"}]},
        {"id": "p", "name": "Third"}
    ]})");
    // Two from the first object and one from each of the others. The exact count shows that a bad
    // field does not hide the next one, and that no mistake brings follow-on messages with it.
    EXPECT_EQ(problems.size(), 4u) << joined(problems);
    EXPECT_TRUE(anyLineHas(problems, {kWhere + "\"count\""})) << joined(problems);
    EXPECT_TRUE(anyLineHas(problems, {kWhere + "\"other\""})) << joined(problems);
    EXPECT_TRUE(anyLineHas(problems, {"object \"Second\" (id q), component Nope"})) << joined(problems);
    EXPECT_TRUE(anyLineHas(problems, {"object \"Third\" (id p)", "duplicate id"})) << joined(problems);
}

TEST_F(BrokenAssets, DeepChildrenAreAProblemNotACrash) {
    std::string children;
    // Each pass wraps the text so far in one more object, which gives 200 levels; the innermost
    // has an empty list of children. The JSON is valid, so the refusal has to come from the
    // nesting limit.
    for (int i = 0; i < 200; ++i) children = R"({"name": "n", "children": [)" + children + "]}";
    auto problems = read(R"({"objects": [)" + children + "]}");
    EXPECT_TRUE(anyLineHas(problems, {"nested more than"})) << joined(problems);

    // These brackets are never closed, so the text fails in the parser. One that used a stack
    // frame per bracket would need 100,000 of them here.
    std::string arrays(100000, '[');
    problems = read(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"ints": )" + arrays);
    EXPECT_TRUE(anyLineHas(problems, {"bad JSON"})) << joined(problems);
}

// Values that cost far more to show or to hold than to write: every one gives one short line that
// names the file (and the field where there is one), and nothing walks the value recursively.
std::string manyOnes(int count) {
    // manyOnes(3) gives [1,1,1]; a count below 1 still gives [1].
    std::string s = "[1";
    for (int i = 1; i < count; ++i) s += ",1";
    return s + "]";
}

// nested(2, "1") gives [[1]]. The brackets balance, so the text is valid JSON and gets as far as
// the checks on the value. The depth must not be negative, as the cast would turn it into a huge
// length.
std::string nested(int depth, const std::string& inner = "") { return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']'); }

// These rows must also keep the message short. A string of 1 << 20 characters, over a million, may
// appear only as its start followed by dots, and control characters have to be shown as escapes: a
// key with a real line break in it is reported as a\nb on one line.
const std::vector<Case>& hostileCases() {
    // Lists may nest 16 deep in a field, so the row with 17 levels is the first depth refused. The
    // event argument uses 10 levels on purpose: it stays under that limit and must be refused for
    // not being a reference.
    static const std::vector<Case> table{
        {"DeepListInAnIntList", panel(R"({"ints": )" + nested(50000) + "}"), {kWhere + "\"ints\"", "nested more than 16 deep", "[[[["}},
        {"DeepListInAReference", panel(R"({"other": )" + nested(50000) + "}"), {kWhere + "\"other\"", "nested more than 16 deep"}},
        {"DeepListInAnEvent", panel(R"({"onFire": )" + nested(50000) + "}"), {kWhere + "\"onFire\"", "nested more than 16 deep"}},
        {"JustOverTheValueDepth", panel(R"({"points": )" + nested(17, "1") + "}"), {kWhere + "\"points\"", "nested more than 16 deep"}},
        {"DeepListAsAName", instance(R"({"id": "p", "name": )" + nested(50000) + "}"), {"scenes/broken.json", "\"name\" must be a string", "..."}},
        {"DeepListAsAPosition", instance(R"({"id": "p", "name": "Panel", "transform": {"position": )" + nested(50000) + "}}"),
         {"object \"Panel\" (id p), component Transform, field \"position\"", "expected a list of 3 numbers"}},
        {"DeepListAsAnObject", instance(nested(50000)), {"scenes/broken.json", "must be a JSON object", "[[[["}},
        {"DeepListAsAnEventArgument", listener(R"({"target": "btn", "action": "Receiver.SetTarget", "arg": )" + nested(10) + "}"),
         {kWhere + "\"onFire[0]\"", "takes an object reference", "expected a reference"}},
        {"HugeStringIntoAnInt", panel(R"({"count": ")" + std::string(1 << 20, 'x') + R"("})"), {kWhere + "\"count\"", "expected an integer", "xxx..."}},
        {"HugeListIntoAString", panel(R"({"label": )" + manyOnes(100000) + "}"), {kWhere + "\"label\"", "expected a string", "[1,1,1", "..."}},
        {"HugeNumber", panel(R"({"speed": 1)" + std::string(100000, '0') + "}"), {"scenes/broken.json: line 2", "number out of range '1000", "...'"}},
        {"ControlCharactersInAKey", panel(R"({"a\nb": 1})"), {"field \"a\\nb\": Probe has no such field"}},
        {"ControlCharactersInAName", instance(R"({"id": "p", "name": "A\u0000B\tC", "active": 1})"), {"object \"A\\x00B\\tC\" (id p)", "\"active\""}},
        {"RepeatedObjectKey", instance(R"({"id": "p", "name": "Panel", "name": "Other"})"), {"(id p)", "key \"name\" is written more than once"}},
        {"RepeatedComponentKey", instance(R"({"id": "p", "name": "Panel", "components": [{"type": "Probe", "type": "Marker"}]})"),
         {"object \"Panel\" (id p), component Probe", "key \"type\" is written more than once"}},
        {"RepeatedFieldKey", panel(R"({"count": 1, "speed": 2, "count": 3})"), {"component Probe", "key \"count\" is written more than once"}},
        {"RepeatedKeyAmongManyFields",
         panel(R"({"count": 1, "speed": 2, "flag": true, "label": "a", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "ints": [], "floats": [], "label": "b"})"),
         {"component Probe", "key \"label\" is written more than once"}},
        {"RepeatedReferenceKey", panel(R"({"other": {"ref": "btn", "ref": "p"}})"), {kWhere + "\"other\"", "\"ref\" is written more than once"}},
        {"RepeatedListenerKey", listener(R"({"target": "btn", "action": "Receiver.Ping", "action": "Receiver.Ping"})"),
         {kWhere + "\"onFire[0]\"", "\"action\" is written more than once"}},
        {"RepeatedTransformKey", instance(R"({"id": "p", "name": "Panel", "transform": {"position": [0, 0, 0], "position": [1, 1, 1]}})"),
         {"(id p)", "key \"position\" is written more than once"}},
        {"RepeatedOverride",
         instance(R"({"prefab": "prefabs/pp.json", "id": "pp1", "overrides": {"fill/Probe": {"count": 1}, "fill/Probe": {"count": 2}}})"),
         {"(id pp1)", "\"fill/Probe\" is written more than once"}},
        {"RepeatedObjectsList", R"({"objects": [], "objects": [{"name": "A"}]})", {"scenes/broken.json: key \"objects\" is written more than once"}},
    };
    // In the repeated-key rows the second copy is refused even when it has the same value as the
    // first, as in the listener row, or when other keys stand between them, as with "label" in
    // fourth and tenth place.
    return table;
}

// A suite of its own, because its test also limits the length of each line.
class HostileFile : public BrokenAssets, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileFile, GivesOneShortLine) {
    const Case& c = GetParam();
    auto problems = read(c.text);
    ASSERT_FALSE(problems.empty());
    // Cut before printing, so that a message which wrongly repeats a huge value does not flood the
    // test output.
    EXPECT_TRUE(anyLineHas(problems, c.fragments)) << joined(problems).substr(0, 2000);
    for (auto& line : problems) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line.substr(0, 300);
        // Applies to every line reported, not just the one that matched, so extra messages may not
        // carry the whole value either.
        EXPECT_LT(line.size(), 400u) << line.substr(0, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, ::testing::ValuesIn(hostileCases()), [](const auto& info) { return std::string(info.param.name); });

// Files that would cost far more memory built than written are refused with one line.
TEST_F(BrokenAssets, FilesThatWouldCostTooMuchAreRefused) {
    std::string zeros = "0";
    zeros.reserve(8'000'002);
    // One zero to start with and 4,000,000 more make 4,000,001 values, so the list alone is over
    // the limit by one. The scene has no objects at all, which shows that values are counted even
    // where no object would be built.
    for (int i = 0; i < 4'000'000; ++i) zeros += ",0";
    auto problems = read(R"({"objects": [], "_n": [)" + zeros + "]}");
    EXPECT_TRUE(anyLineHas(problems, {"scenes/broken.json: the file holds more than 4000000 JSON values"})) << joined(problems);

    // 1,001 objects a prefab, 200 instances of it: a 10 KB scene of 200,200 objects
    std::string children;
    for (int i = 0; i < 1000; ++i) children += std::string(i ? "," : "") + "{}";
    assets.write("prefabs/crowd.json", R"({"objects": [{"name": "Crowd", "children": [)" + children + "]}]}");
    std::string instances;
    // 199 instances make 199,199 objects and are still within the limit of 200,000; the last one
    // takes the total past it.
    for (int i = 0; i < 200; ++i) instances += std::string(i ? "," : "") + R"({"prefab": "prefabs/crowd.json"})";
    problems = read(instance(instances));
    EXPECT_TRUE(anyLineHas(problems, {"scenes/broken.json: the file holds more than 200000 objects"})) << joined(problems);
    // A single line: passing the limit must not be reported again for each object or instance.
    EXPECT_EQ(problems.size(), 1u) << joined(problems).substr(0, 2000);
}

// Calls the reader directly, because read() would first create the file that has to be missing
// here.
TEST_F(BrokenAssets, MissingSceneFileAndEscapingScenePath) {
    Scene scene(rt, "x", -1);
    std::vector<std::string> problems;
    SceneReader reader(assets.path(), rt.service<AssetLibrary>());
    EXPECT_FALSE(reader.readScene(scene, "scenes/none.json", problems));
    EXPECT_TRUE(anyLineHas(problems, {"scenes/none.json: file not found"})) << joined(problems);
    // Emptied so that the next check can't be met by a line from the first call.
    problems.clear();
    // This file does not exist either, but the path must be refused for leaving the folder and not
    // reported as missing.
    EXPECT_FALSE(reader.readScene(scene, "../scenes/x.json", problems));
    EXPECT_TRUE(anyLineHas(problems, {"../scenes/x.json", "leaves the assets folder"})) << joined(problems);
}

} // namespace
} // namespace sceneio_test
