/*
 * Checks structs stored by value inside a component, alone and in lists, when they are read from a
 * scene file, copied with their object, or written wrongly. The structs and the component list
 * their members in reflect functions, which give the names used in the JSON and in the problem
 * messages. For reading, the fixture writes a small scene around the given fields and returns the
 * problems found; the copying test builds its objects in code instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/scene_io/scene_files.h"
#include "tests/engine/scene_io/scene_io_fixture.h"

namespace sceneio_test {
namespace {

// Records held by value: a camera shot between two points, and a group of objects.
struct Shot {
    Ref<Transform> from;
    Ref<Transform> to;
    // A record that leaves out seconds ends up with 3, because reading changes the written members
    // and leaves the rest at their initial values.
    float seconds = 3;
    static void reflect(RecordReflector<Shot>& r) {
        // The order of these calls is also the order in which a message lists the members: from,
        // to, seconds.
        r.member<&Shot::from>("from").member<&Shot::to>("to").member<&Shot::seconds>("seconds");
    }
};

// Puts a list inside a record that itself sits in a list, so paths such as groups[0].members[0]
// need an index at both levels.
struct Group {
    std::vector<Ref<GameObject>> members;
    static void reflect(RecordReflector<Group>& r) { r.member<&Group::members>("members"); }
};

class Tour : public Component {
public:
    std::vector<Shot> shots;
    std::vector<Group> groups;
    Shot single;
    static void reflect(Reflector<Tour>& r) {
        r.field("shots", &Tour::shots).field("groups", &Tour::groups).field("single", &Tour::single);
    }
};

class RecordFields : public ::testing::Test {
protected:
    // GoogleTest runs this before each test of the fixture, so the same types are registered
    // repeatedly within one process.
    void SetUp() override {
        registerTestTypes();
        ComponentRegistry::instance().add<Tour>("Tour");
    }
    // Reads a scene of three points and a tour with the given fields; the problems it found.
    std::vector<std::string> read(Scene& scene, const std::string& fields) {
        // The given fields are spliced in as raw text and must be one complete JSON object. The
        // tail then closes the component, its list, the tour object, the object list and the root,
        // in that order.
        assets.write("scenes/tour.json", R"({"objects": [
            {"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"id": "c", "name": "C"},
            {"id": "tour", "name": "Tour", "components": [{"type": "Tour", "fields": )" + fields + "}]}]}");
        std::vector<std::string> problems;
        SceneReader reader(assets.path(), rt.service<AssetLibrary>());
        reader.readScene(scene, "scenes/tour.json", problems);
        return problems;
    }

    // Members are destroyed in reverse order, so the temporary assets outlast the runtime.
    TempAssets assets;
    Runtime rt;
};

TEST_F(RecordFields, RecordsAndListsOfThemArriveWithTheirReferences) {
    Scene& scene = rt.createScene("tour");
    // References use ids such as "a", while the lookups below use names such as "A". A null in a
    // list keeps its place as an empty reference, so members has three entries, and {} gives a
    // group with no members.
    auto problems = read(scene, R"({
        "shots": [ {"from": {"ref": "a"}, "to": {"ref": "b"}, "seconds": 2}, {"from": {"ref": "c"}} ],
        "groups": [ {"members": [{"ref": "a"}, null, {"ref": "c"}]}, {} ],
        "single": {"to": {"ref": "c"}} })");
    ASSERT_TRUE(problems.empty()) << joined(problems);
    Tour* tour = scene.find("Tour")->getComponent<Tour>();
    ASSERT_EQ(tour->shots.size(), 2u);
    EXPECT_EQ(tour->shots[0].from.get(), &scene.find("A")->transform());
    EXPECT_EQ(tour->shots[0].to.get(), &scene.find("B")->transform());
    EXPECT_EQ(tour->shots[0].seconds, 2);
    EXPECT_EQ(tour->shots[1].from.get(), &scene.find("C")->transform());
    EXPECT_FALSE(tour->shots[1].to);
    EXPECT_EQ(tour->shots[1].seconds, 3); // members not written keep the record's own value
    ASSERT_EQ(tour->groups.size(), 2u);
    ASSERT_EQ(tour->groups[0].members.size(), 3u);
    EXPECT_EQ(tour->groups[0].members[2].get(), scene.find("C"));
    EXPECT_FALSE(tour->groups[0].members[1]);
    EXPECT_TRUE(tour->groups[1].members.empty());
    EXPECT_EQ(tour->single.to.get(), &scene.find("C")->transform());
}

TEST_F(RecordFields, ACopyPointsIntoItselfThroughItsRecords) {
    Scene& scene = rt.createScene("copy");
    GameObject& rig = scene.createObject("Rig");
    GameObject& point = scene.createObject("Point");
    point.transform().setParent(&rig.transform());
    GameObject& outside = scene.createObject("Outside");
    auto& tour = rig.addComponent<Tour>();
    // Both records hold one reference inside the rig's hierarchy and one outside it. In the copy,
    // the first must move to the copied point and the second must still lead to the original
    // object.
    tour.shots.push_back({&point.transform(), &outside.transform(), 1});
    tour.groups.push_back({{&point, &outside}});
    GameObject& copy = rt.instantiate(rig);
    Tour* copied = copy.getComponent<Tour>();
    ASSERT_NE(copied, nullptr);
    Transform* copiedPoint = copy.transform().find("Point");
    ASSERT_NE(copiedPoint, nullptr);
    EXPECT_EQ(copied->shots[0].from.get(), copiedPoint);
    EXPECT_EQ(copied->shots[0].to.get(), &outside.transform());
    EXPECT_EQ(copied->groups[0].members[0].get(), &copiedPoint->gameObject());
    EXPECT_EQ(copied->groups[0].members[1].get(), &outside);
}

TEST_F(RecordFields, BadRecordsNameTheMemberAndWhatWasWrong) {
    struct Case {
        const char* fields;
        std::vector<std::string> fragments;
    };
    // Each case pairs the quoted path of the bad value with the reason expected for it. Indexes
    // count from 0, so the unknown member in the second shot is reported as shots[1].duration.
    for (const Case& c : {
             Case{R"({"shots": [ {"seconds": 1}, {"duration": 2} ]})", {"\"shots[1].duration\"", "no such member (from, to, seconds)"}},
             Case{R"({"shots": [ 4 ]})", {"\"shots[0]\"", "expected a JSON object of from, to, seconds"}},
             Case{R"({"single": {"seconds": "long"}})", {"\"single.seconds\"", "expected a number"}},
             Case{R"({"groups": [ {"members": [{"ref": "nowhere"}]} ]})", {"\"groups[0].members[0]\"", "no object with id \"nowhere\""}},
         }) {
        SCOPED_TRACE(c.fields);
        // Each case reads into a new scene, so objects left by the previous case, which have the
        // same ids, are not in the way.
        Scene scene(rt, "broken", -1);
        auto problems = read(scene, c.fields);
        EXPECT_TRUE(anyLineHas(problems, c.fragments)) << joined(problems);
    }
}

} // namespace
} // namespace sceneio_test
