/*
 * Checks how JSON text becomes a tree of typed nodes, what the parser refuses, and how a node is
 * shortened for display. Texts that should parse go through one helper with a limit of a million
 * values, while the table of refusals calls JsonTree::parse directly to set its own limits. Nodes
 * are reached by reference from the root, so the pointer that owns the tree has to stay in scope
 * while they are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_io/json_tree.h"
#include "engine/scene_io/value_text.h"

namespace {

using engine::JsonTree;
using engine::JsonValue;

// On failure the parser's message is reported and null is returned. EXPECT is used because the
// ASSERT macros need a function returning void, so a caller has to check the pointer before
// reading the root.
std::unique_ptr<JsonTree> parse(const std::string& text) {
    std::string error;
    auto tree = JsonTree::parse(text, 1000000, error);
    EXPECT_TRUE(tree) << error;
    return tree;
}

TEST(JsonTree, HoldsEveryKindInTheFilesOrder) {
    auto tree = parse(R"({"z": -3, "a": [7, 2.5, "s\u00e9\n", true, null, {}], "m": 18446744073709551615, "e": ""})");
    ASSERT_TRUE(tree);
    const JsonValue& root = tree->root();
    ASSERT_TRUE(root.isObject());
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root.key(0), "z"); // file order, not sorted
    EXPECT_EQ(root.key(3), "e");
    EXPECT_EQ(root.value(0).kind(), JsonValue::Kind::Integer);
    EXPECT_EQ(root.value(0).integer(), -3);
    const JsonValue& a = *root.find("a");
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].kind(), JsonValue::Kind::Unsigned);
    EXPECT_EQ(a[0].unsignedInteger(), 7u);
    EXPECT_DOUBLE_EQ(a[1].number(), 2.5);
    EXPECT_EQ(a[2].string(), "s\xc3\xa9\n");
    EXPECT_TRUE(a[3].isBool() && a[3].boolean());
    EXPECT_TRUE(a[4].isNull());
    EXPECT_TRUE(a[5].isObject() && a[5].size() == 0);
    EXPECT_EQ(root.find("m")->unsignedInteger(), 18446744073709551615u);
    EXPECT_EQ(root.find("e")->string(), "");
    EXPECT_EQ(root.find("nope"), nullptr);
    EXPECT_EQ(a.find("x"), nullptr); // not an object
}

TEST(JsonTree, KnowsHeightsAndRepeatedKeys) {
    auto tree = parse(R"([1, [2, [3]], {"k": [[]]}])");
    ASSERT_TRUE(tree);
    // A scalar has height 0, an empty array 1, and a filled container one more than its tallest
    // child. Here [] is 1, [[]] is 2, the object is 3 and the root is 4.
    EXPECT_EQ(tree->root().height(), 4);
    EXPECT_EQ(tree->root()[1].height(), 2);
    EXPECT_EQ(tree->root()[0].height(), 0);
    EXPECT_EQ(tree->root()[2].height(), 3);

    std::string deep = std::string(1000, '[') + std::string(1000, ']');
    auto tall = parse(deep);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->root().height(), 255); // held in full, height stops counting

    std::string many = "{";
    // The text ends in a comma, so each tail below completes it as a 21-member object.
    for (int i = 0; i < 20; ++i) many += "\"k" + std::to_string(i) + "\": 0, ";
    auto unique = parse(many + "\"last\": 1}");
    auto repeated = parse(many + "\"k7\": 1}");
    ASSERT_TRUE(unique && repeated);
    EXPECT_EQ(unique->root().duplicateKey(), "");
    EXPECT_EQ(repeated->root().duplicateKey(), "k7");
    EXPECT_EQ(repeated->root().find("k7")->integer(), 0); // the first one is read
    auto small = parse(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(small->root().duplicateKey(), "a");
}

TEST(JsonTree, RefusesBadTextAndTooManyValues) {
    struct Row {
        std::string text;
        size_t maxValues;
        std::string error;
    };
    // Lines and columns count from 1: the number in "[1, 1e999]" starts at column 5. The array
    // itself counts as a value, so "[1, 2, 3]" needs a limit of 4. An empty error marks text that
    // must parse.
    const Row rows[] = {
        {"{\n  \"a\": [1,\n  }", 100, "line 3, column 3: bad JSON: syntax error"},
        {"[1, 1e999]", 100, "line 1, column 5: bad JSON: number out of range '1e999'"},
        {"", 100, "line 1, column 1: bad JSON"},
        {"[1, 2, 3]", 3, "more than 3 JSON values"},
        {"[1, 2, 3]", 4, ""},
    };
    for (const Row& row : rows) {
        std::string error;
        auto tree = JsonTree::parse(row.text, row.maxValues, error);
        if (row.error.empty()) {
            EXPECT_TRUE(tree) << row.text << ": " << error;
        } else {
            EXPECT_FALSE(tree) << row.text;
            EXPECT_NE(error.find(row.error), std::string::npos) << row.text << ": " << error;
        }
    }
}

TEST(ValueText, ExcerptsAreShortCompactAndCutOff) {
    struct Row {
        std::string text;
        std::string shown;
    };
    // An excerpt holds at most 60 characters: 57 of the text and three dots. For the long string,
    // those 57 are the opening quote and 56 letters.
    const Row rows[] = {
        {R"([1, 2.5, "x", null, true])", R"([1,2.5,"x",null,true])"},
        {R"({"b": 1, "a": {"c": []}})", R"({"b":1,"a":{"c":[]}})"},
        {R"("tab\there")", R"("tab\there")"},
        {"-4", "-4"},
        {std::string(50000, '[') + std::string(50000, ']'), std::string(57, '[') + "..."},
        {"\"" + std::string(100000, 'x') + "\"", "\"" + std::string(56, 'x') + "..."},
    };
    for (const Row& row : rows) {
        auto tree = parse(row.text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(engine::excerpt(tree->root()), row.shown) << row.text.substr(0, 80);
    }
}

} // namespace
