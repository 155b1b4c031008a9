/*
 * Checks scene loading, object copying, scene events and transform maths against a live Runtime.
 * The fixture registers three scenes and a loader that builds one named root object per file, so
 * tests tell which scenes are loaded by looking up those names. loadSceneNow acts at once, while
 * loadScene only queues a request that the next step() carries out. Marker supplies plain values,
 * references and an event, to show what a copy duplicates and what it redirects. The transform and
 * angle tests need no scene files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

class Marker : public Component {
public:
    int value = 0;
    Ref<GameObject> target;
    Ref<Marker> peer;
    std::vector<Ref<GameObject>> list;
    SceneEvent onFire;
    int fired = 0;
    void fire() { ++fired; }
    void add(int n) { value += n; }

    // Event listeners name the component and method as strings, such as "Marker" and "fire", so
    // the names given here must match those used in the tests.
    static void reflect(Reflector<Marker>& r) {
        r.field("value", &Marker::value)
            .field("target", &Marker::target)
            .field("peer", &Marker::peer)
            .field("list", &Marker::list)
            .field("onFire", &Marker::onFire)
            .method("fire", &Marker::fire)
            .method("add", &Marker::add);
    }
};

struct SceneFixture : ::testing::Test {
    Runtime rt;
    std::vector<std::string> loaded;

    // Runs before each test of the fixture. The loader captures this, so it may be called only
    // while the fixture lives; it returns false for file2 before creating anything, which stands
    // for a failed load.
    void SetUp() override {
        ComponentRegistry::instance().add<Marker>("Marker");
        for (int i = 0; i < 3; ++i) rt.registerScene(i, "s" + std::to_string(i), "file" + std::to_string(i));
        rt.setSceneLoader([this](Scene& scene, const std::string& file) {
            if (file == "file2") return false; // a broken file
            loaded.push_back(file);
            scene.createObject("Root of " + file).addComponent<Marker>();
            return true;
        });
    }
};

TEST_F(SceneFixture, LoadRequestedDuringAFrameHappensAtTheStartOfTheNext) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(1);
    EXPECT_NE(rt.findObject("Root of file0"), nullptr);
    EXPECT_EQ(rt.findObject("Root of file1"), nullptr);
    rt.step();
    EXPECT_EQ(rt.findObject("Root of file0"), nullptr);
    EXPECT_NE(rt.findObject("Root of file1"), nullptr);
    EXPECT_EQ(rt.activeScene().buildIndex(), 1);
}

TEST_F(SceneFixture, AdditiveLoadKeepsTheActiveScene) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(1, LoadMode::Additive);
    rt.step();
    EXPECT_NE(rt.findObject("Root of file0"), nullptr);
    EXPECT_NE(rt.findObject("Root of file1"), nullptr);
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    EXPECT_EQ(rt.loadedScenes().size(), 3u); // with the scene that survives loads
}

TEST_F(SceneFixture, BrokenSceneIsNotLoadedAndTheOldOneStays) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    // A default load would replace scene 0, so this shows that the old scene is given up only when
    // the new one has loaded.
    rt.loadScene(2);
    rt.step();
    EXPECT_NE(rt.findObject("Root of file0"), nullptr);
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
}

TEST_F(SceneFixture, UnregisteredIndexIsReported) {
    ConsoleCapture console;
    EXPECT_FALSE(rt.loadSceneNow(7));
    EXPECT_TRUE(console.contains("no scene is registered at build index 7"));
}

TEST_F(SceneFixture, SurvivorsOutliveSingleLoads) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    GameObject& keep = rt.activeScene().createObject("Keep");
    rt.dontDestroyOnLoad(keep);
    rt.loadScene(1);
    rt.step();
    // Comparing addresses proves that the very same object survived, not a new one with the same
    // name.
    EXPECT_EQ(rt.findObject("Keep"), &keep);
}

TEST_F(SceneFixture, InstantiateCopiesComponentsChildrenAndRemapsInnerReferences) {
    Scene& s = rt.createScene("t");
    GameObject& outside = s.createObject("Outside");
    GameObject& tmpl = s.createObject("Template");
    GameObject& kid = s.createObject("Kid");
    kid.transform().setParent(&tmpl.transform());
    kid.transform().setLocalPosition({1, 2, 3});
    auto& m = tmpl.addComponent<Marker>();
    auto& km = kid.addComponent<Marker>();
    m.value = 7;
    m.target = &kid;
    m.peer = &km;
    // One reference points inside the copied hierarchy and one outside it: the copy must redirect
    // the first to its own kid and leave the second on the original.
    m.list = {Ref<GameObject>(&kid), Ref<GameObject>(&outside)};
    // A listener stored by object, component and method name can be redirected like any other
    // reference. The lambda added below has no such target and is not copied.
    m.onFire.listeners.push_back({Ref<GameObject>(&kid), "Marker", "fire", {}});
    int runtimeCalls = 0;
    m.onFire.addListener([&] { ++runtimeCalls; });

    GameObject& copy = rt.instantiate(tmpl);
    auto* cm = copy.getComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    GameObject* copyKid = &copy.transform().child(0)->gameObject();
    EXPECT_NE(copyKid, &kid);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->target.get(), copyKid);
    EXPECT_EQ(cm->peer.get(), copyKid->getComponent<Marker>());
    EXPECT_EQ(cm->list[0].get(), copyKid);
    EXPECT_EQ(cm->list[1].get(), &outside);
    EXPECT_EQ(copyKid->transform().localPosition(), Vec3(1, 2, 3));
    cm->onFire.invoke();
    EXPECT_EQ(copyKid->getComponent<Marker>()->fired, 1);
    // The original kid must stay at 0; a listener that was copied without being redirected would
    // fire here instead.
    EXPECT_EQ(km.fired, 0);
    EXPECT_EQ(runtimeCalls, 0); // listeners added at run time stay with the original
}

TEST_F(SceneFixture, EventsFireSceneListenersInOrderThenRunTimeOnes) {
    Scene& s = rt.createScene("t");
    GameObject& a = s.createObject("A");
    auto& m = a.addComponent<Marker>();
    std::vector<std::string> order;
    SceneEvent e;
    e.listeners.push_back({Ref<GameObject>(&a), "Marker", "add", {ArgKind::Int, 5, 0, false, "", {}}});
    // The false in the argument is what SetActive receives. "GameObject" addresses the object
    // itself rather than one of its components.
    e.listeners.push_back({Ref<GameObject>(&a), "GameObject", "SetActive", {ArgKind::Bool, 0, 0, false, "", {}}});
    // The lambda records the value it sees, so "runtime 5" proves that the "add" listener had
    // already run. It also fires although its predecessor has just deactivated the object.
    int id = e.addListener([&] { order.push_back("runtime " + std::to_string(m.value)); });
    e.invoke();
    EXPECT_EQ(m.value, 5);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(order, std::vector<std::string>{"runtime 5"});
    e.removeListener(id);
    e.invoke();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(e.listeners[0].target.get(), &a);
}

TEST(Transform, WorldAndLocalPosesThroughParents) {
    Runtime rt;
    Scene& s = rt.createScene("t");
    Transform& p = s.createObject("P").transform();
    Transform& c = s.createObject("C").transform();
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    // Passing false keeps the child's local values, so it takes on the parent's pose and scale
    // instead of holding its place in the world.
    c.setParent(&p, false);
    c.setLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0), then
    // moved by 10 to x = 12.
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 12, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    EXPECT_NEAR(c.forward().x, 1, 1e-5);
    // Without the flag the world pose is kept, so the parent's scale of 2 has to move into the
    // child's local scale.
    c.setParent(nullptr);
    EXPECT_NEAR(c.position().x, 12, 1e-5);
    EXPECT_NEAR(c.localScale().x, 2, 1e-5);
}

struct EulerCase {
    Vec3 in;
    Vec3 out;
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.in.x << " " << c.in.y << " " << c.in.z; }

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, AnglesReadBackBetweenZeroAnd360) {
    Vec3 e = eulerFromQuat(quatFromEuler(GetParam().in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
        // Measures the distance around the circle: 359.9999 against an expected 0 gives d =
        // 359.9999, and 360 - d is about 0.0001, which passes. A plain difference would fail.
        float d = std::fmod(std::abs(e[i] - GetParam().out[i]), 360.0f);
        EXPECT_LT(std::min(d, 360.0f - d), 1e-3) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTable,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{-10, 370, 0}, {350, 10, 0}},
                                           EulerCase{{45, 180, 0}, {45, 180, 0}}, EulerCase{{0, 359.5f, 0}, {0, 359.5f, 0}}));

TEST(Transform, YawTurnsForwardTowardsRight) {
    Quat q = quatFromEuler({0, 90, 0});
    Vec3 f = q * axis::forward;
    EXPECT_NEAR(f.x, 1, 1e-6);
    Quat pitch = quatFromEuler({90, 0, 0});
    EXPECT_NEAR((pitch * axis::forward).y, -1, 1e-6); // positive pitch looks down
}

} // namespace
} // namespace engine
