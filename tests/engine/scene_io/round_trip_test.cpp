/*
 * Loads scenes and prefabs from the fixture assets and compares the resulting objects with values
 * written out here, so a change to those assets usually needs a matching change in the
 * expectations. The RoundTrip tests share a fixture that loads one scene through the runtime and
 * looks up its main objects; they then check values, references, events, prefab overrides and
 * copying. The last two tests set up their own runtimes, one to spawn a prefab twice and one to
 * resolve references in a large scene built as text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/scene_files.h"
#include "engine/scene_io/scene_reader.h"
#include "tests/engine/scene_io/scene_io_fixture.h"

namespace sceneio_test {
namespace {

// Registering and loading must use the same index, since the load names the scene by this number
// alone.
constexpr int kRoundTripIndex = 20;

class RoundTrip : public ::testing::Test {
protected:
    // The order matters: component types and scene file support are in place before the scene is
    // registered and loaded. A failed ASSERT here makes GoogleTest skip the test body, so the
    // tests can use these pointers without checking them again.
    void SetUp() override {
        registerTestTypes();
        SceneFiles::install(rt, fixtureAssets());
        rt.registerScene(kRoundTripIndex, "round_trip", "scenes/round_trip.json");
        // Created before the load so that console lines written during it can be shown if loading
        // fails.
        ConsoleCapture capture;
        ASSERT_TRUE(rt.loadSceneNow(kRoundTripIndex)) << joined(capture.lines());
        root = rt.findObject("Root");
        ASSERT_NE(root, nullptr);
        child = rt.findObject("Root/Child");
        gauge = rt.findObject("Root/Gauge1");
        ASSERT_NE(child, nullptr);
        ASSERT_NE(gauge, nullptr);
        probe = root->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
    }

    Runtime rt;
    // These pointers do not own what they point to; the objects belong to the scene loaded in the
    // runtime above. Each test gets a new fixture and finds them afresh.
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* gauge = nullptr;
    Probe* probe = nullptr;
};

TEST_F(RoundTrip, PlainValuesArriveExactly) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // putting a minus before it would give a wider type.
    EXPECT_EQ(probe->count, -2147483647 - 1);
    EXPECT_EQ(probe->speed, 0.1f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "Grüße \"quoted\"");
    EXPECT_EQ(probe->v2, Vec2(1, 2));
    EXPECT_EQ(probe->v3, Vec3(0.5f, -0.25f, 1e-3f));
    EXPECT_EQ(probe->v4, Vec4(1, 2, 3, 4));
    // The channels are expected in steps of 1/255, so 128 gives about 0.502 and 64 about 0.251.
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(probe->tint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_EQ(probe->mode, Mode::Run);
}

TEST_F(RoundTrip, ListsOfEachKindArriveInOrder) {
    EXPECT_EQ(probe->ints, (std::vector<int>{2147483647, 0, -5}));
    EXPECT_EQ(probe->floats, (std::vector<float>{0.25f, -1e10f, 3}));
    EXPECT_EQ(probe->labels, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(probe->points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(probe->tints, (std::vector<Color>{{0.1f, 0.2f, 0.3f, 1}, {0, 0, 0, 0.5f}, {0, 0, 0, 1}}));
    EXPECT_EQ(probe->modes, (std::vector<Mode>{Mode::Idle, Mode::Run, Mode::Back}));

    // This object comes from inside the prefab instance, so a list in the scene can refer to
    // objects nested in an instance as well as to its own.
    GameObject* tip = rt.findObject("Root/Gauge1/Needle");
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(probe->others.size(), 3u);
    EXPECT_EQ(probe->others[0].get(), child);
    EXPECT_EQ(probe->others[1].get(), nullptr);
    EXPECT_EQ(probe->others[2].get(), tip);

    // Both markers sit on the same object, so the object alone does not identify the target; each
    // reference has to reach the right component.
    auto markers = child->getComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_EQ(probe->markers.size(), 2u);
    EXPECT_EQ(probe->markers[0].get(), markers[0]);
    EXPECT_EQ(probe->markers[1].get(), markers[1]);
    EXPECT_EQ(markers[1]->value, 2);
    EXPECT_FALSE(markers[1]->enabled());

    ASSERT_EQ(probe->sprites.size(), 3u);
    ASSERT_NE(probe->sprites[0], nullptr);
    ASSERT_NE(probe->sprites[1], nullptr);
    EXPECT_EQ(probe->sprites[0]->text, "A");
    EXPECT_EQ(probe->sprites[1]->text, "B");
    EXPECT_EQ(probe->sprites[2], nullptr);
}

TEST_F(RoundTrip, ReferencesAndAssets) {
    EXPECT_EQ(probe->other.get(), child);
    EXPECT_EQ(probe->marker.get(), child->getComponent<Marker>());
    EXPECT_EQ(probe->receiver.get(), child->getComponent<Receiver>());
    // transform() gives the base type, so the cast checks that the child was really built with a
    // PanelTransform. The anchor must be that same transform.
    auto* panel = dynamic_cast<PanelTransform*>(&child->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(probe->anchor.get(), panel);
    EXPECT_EQ(panel->size, Vec2(320, 48));
    // one file, one asset
    EXPECT_EQ(probe->sprite, probe->sprites[0]);
    EXPECT_EQ(probe->orphan, nullptr);
}

TEST_F(RoundTrip, ObjectHeaderAndTransform) {
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(child->tag(), "Untagged");
    EXPECT_EQ(root->transform().localPosition(), Vec3(1.5f, -2, 3.25f));
    // Angles are compared within a thousandth of a degree, whereas position and scale must match
    // exactly.
    Vec3 euler = root->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.y, 90, 1e-3);
    EXPECT_NEAR(euler.z, 0, 1e-3);
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(child->transform().localPosition(), Vec3(0, 1, 0));
    // Looking an object up by path also finds one that is inactive.
    GameObject* hidden = rt.findObject("Root/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(probe->awoke); // the loaded scene is running
}

TEST_F(RoundTrip, EventsKeepEveryArgumentKindAndFireInOrder) {
    const auto& ls = probe->onFire.listeners;
    ASSERT_EQ(ls.size(), 7u);
    // All seven listeners share one target, although the first six act on its Receiver and the
    // last on the object itself.
    for (auto& l : ls) EXPECT_EQ(l.target.get(), child);
    EXPECT_EQ(ls[0].action(), "Receiver.Ping");
    EXPECT_EQ(ls[0].arg.kind, ArgKind::None);
    EXPECT_EQ(ls[1].arg.kind, ArgKind::Int);
    EXPECT_EQ(ls[1].arg.i, -7);
    EXPECT_EQ(ls[2].arg.kind, ArgKind::Float);
    EXPECT_EQ(ls[2].arg.f, 2.5);
    EXPECT_EQ(ls[3].arg.kind, ArgKind::Bool);
    EXPECT_TRUE(ls[3].arg.b);
    EXPECT_EQ(ls[4].arg.kind, ArgKind::String);
    EXPECT_EQ(ls[4].arg.s, "hello");
    EXPECT_EQ(ls[5].arg.kind, ArgKind::Object);
    EXPECT_EQ(ls[5].arg.object.get(), root);
    EXPECT_EQ(ls[6].action(), "GameObject.SetActive");

    // Listeners run in list order. The seventh switches the child off, and by then the Receiver
    // has recorded the six calls before it; SetActive is not a Receiver action, so it adds no
    // entry.
    probe->onFire.invoke();
    auto* receiver = child->getComponent<Receiver>();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "SetCount -7", "SetSpeed 2.500000", "SetFlag true",
                                                         "SetLabel hello", "SetTarget Root"}));
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(RoundTrip, PrefabInstanceKeepsItsReferencesInsideAndTakesOverrides) {
    GameObject* needle = rt.findObject("Root/Gauge1/Needle");
    ASSERT_NE(needle, nullptr);
    auto* body = gauge->getComponent<Probe>();
    auto* tip = needle->getComponent<Probe>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(body->label, "gauge");
    // References written inside the prefab lead to this instance's own needle and marker.
    EXPECT_EQ(body->other.get(), needle);
    EXPECT_EQ(body->marker.get(), gauge->getComponent<Marker>());
    EXPECT_EQ(gauge->getComponent<Marker>()->value, 7);
    // the instance's transform replaces the prefab root's; the nested one keeps its own
    EXPECT_EQ(gauge->transform().localPosition(), Vec3(5, 0, 0));
    EXPECT_NEAR(needle->transform().localEulerAngles().z, 45, 1e-3);
    // overrides from the scene: value and a reference resolved in the scene
    EXPECT_EQ(tip->count, 42);
    EXPECT_EQ(tip->label, "needle");
    EXPECT_EQ(tip->other.get(), child);
}

TEST_F(RoundTrip, InstantiatingALoadedObjectRemapsReferencesIntoTheCopy) {
    GameObject& copy = rt.instantiate(*root);
    auto* p = copy.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // Found by path from the copy, so the checks below compare against the copy's own child and
    // not the original.
    Transform* copyChildT = copy.transform().find("Child");
    ASSERT_NE(copyChildT, nullptr);
    GameObject* copyChild = &copyChildT->gameObject();
    ASSERT_NE(copyChild, child);

    EXPECT_EQ(p->count, probe->count);
    EXPECT_EQ(p->tints, probe->tints);
    EXPECT_EQ(p->other.get(), copyChild);
    EXPECT_EQ(p->receiver.get(), copyChild->getComponent<Receiver>());
    EXPECT_EQ(p->anchor.get(), &copyChild->transform());
    // The copied transform must keep its derived type, or the anchor could not refer to it.
    EXPECT_NE(dynamic_cast<PanelTransform*>(&copyChild->transform()), nullptr);
    ASSERT_EQ(p->markers.size(), 2u);
    // With two markers of the same type on the child, the second reference must reach the second
    // marker of the copy, not merely the first match.
    EXPECT_EQ(p->markers[1].get(), copyChild->getComponents<Marker>()[1]);
    EXPECT_EQ(p->others[2].get(), &copy.transform().find("Gauge1/Needle")->gameObject());
    ASSERT_EQ(p->onFire.listeners.size(), 7u);
    EXPECT_EQ(p->onFire.listeners[0].target.get(), copyChild);
    EXPECT_EQ(p->onFire.listeners[5].arg.object.get(), root); // arguments are values, not remapped
    // Assets are shared between original and copy, unlike the objects.
    EXPECT_EQ(p->sprite, probe->sprite);
}

// Spawning the same prefab twice would expose references that still lead to an earlier copy. The
// needle's reference to itself is checked on the second copy for that reason.
TEST(PrefabSpawn, EachSpawnedCopyPointsIntoItself) {
    registerTestTypes();
    Runtime rt;
    auto& files = SceneFiles::install(rt, fixtureAssets());
    rt.createScene("spawn");
    GameObject* a = files.instantiatePrefab("prefabs/gauge.json");
    GameObject* b = files.instantiatePrefab("prefabs/gauge.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    GameObject* needleA = &a->transform().find("Needle")->gameObject();
    GameObject* needleB = &b->transform().find("Needle")->gameObject();
    EXPECT_EQ(a->getComponent<Probe>()->other.get(), needleA);
    EXPECT_EQ(b->getComponent<Probe>()->other.get(), needleB);
    EXPECT_EQ(needleB->getComponent<Probe>()->other.get(), needleB);
    // No frame is run between the spawn and this check, so the component has to be awake by the
    // time instantiatePrefab returns.
    EXPECT_TRUE(a->getComponent<Probe>()->awoke);

    // Capturing starts after the successful spawns. A missing prefab must give null and a console
    // line naming its path.
    ConsoleCapture capture;
    EXPECT_EQ(files.instantiatePrefab("prefabs/none.json"), nullptr);
    EXPECT_TRUE(anyLineHas(capture.lines(), {"prefabs/none.json", "not found"})) << joined(capture.lines());
}

// Enough ids that their table grows several times over, references forward and back, and ids
// that differ only by an instance's namespace: each reference finds its own object.
TEST(SceneIdsOfABigFile, EveryReferenceFindsItsOwnObject) {
    registerTestTypes();
    Runtime rt;
    constexpr int kObjects = 700;
    // Object 0 points forward to 3, and object 100 points back to 3, since 703 % 700 is 3. No
    // object points at itself: that would need 6i + 3 to be a multiple of 700, but it is odd and
    // 700 is even.
    auto target = [](int i) { return (i * 7 + 3) % kObjects; };
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kObjects; ++i) {
        // Each entry ends in a comma because more follow; the prefab entry added last has none and
        // closes the list.
        text += R"({"id": "o)" + std::to_string(i) + R"(", "name": "N)" + std::to_string(i) +
                R"(", "components": [{"type": "Probe", "fields": {"other": {"ref": "o)" + std::to_string(target(i)) + R"("}}}]},)";
    }
    // the scene's own "body" and "needle" beside the instance's "g/body" and "g/needle"
    text += R"({"id": "body", "name": "SceneBody", "components": [{"type": "Probe", "fields": {"other": {"ref": "needle"}}}]},)";
    text += R"({"id": "needle", "name": "SceneNeedle"},)";
    text += R"({"prefab": "prefabs/gauge.json", "id": "g"}]})";
    Scene scene(rt, "ids", -1);
    std::vector<std::string> problems;
    SceneReader reader(fixtureAssets(), rt.service<AssetLibrary>());
    ASSERT_TRUE(reader.readSceneText(scene, "scenes/ids.json", text, problems)) << joined(problems);
    std::map<std::string, GameObject*> byName;
    // emplace keeps the first object if a name occurs twice, so the scene's own objects have names
    // that differ from the prefab's Gauge and Needle.
    for (auto& o : scene.objects()) byName.emplace(o->name(), o.get());
    int wrong = 0;
    for (int i = 0; i < kObjects; ++i) {
        Probe* p = byName["N" + std::to_string(i)]->getComponent<Probe>();
        GameObject* other = p->other.get();
        // The comparison yields 0 or 1, so mismatches are counted and reported as a single number.
        // An empty reference counts as wrong before its name would be read.
        wrong += !other || other->name() != "N" + std::to_string(target(i));
    }
    EXPECT_EQ(wrong, 0);
    // If the instance's ids were not kept apart from the scene's, one of these two references
    // could end at the other needle.
    EXPECT_EQ(byName["SceneBody"]->getComponent<Probe>()->other.get(), byName["SceneNeedle"]);
    EXPECT_EQ(byName["Gauge"]->getComponent<Probe>()->other.get(), byName["Needle"]);
}

} // namespace
} // namespace sceneio_test
