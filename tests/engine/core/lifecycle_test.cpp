/*
 * Pins down the order in which components receive their hooks and when objects really go away.
 * Probe components append to one global log as hooks run; a table of cases acts on an inactive
 * parent and child and compares the log with an expected sequence, and the later tests look at
 * updates, handles, searches and scene loads. Waking, enabling and disabling happen inside the
 * call that causes them, while start and destruction wait for a step. The log outlives each test,
 * so a test that reads it has to clear it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {
namespace {

std::vector<std::string> g_log;

// Records every hook it receives as "<name>.<hook>".
class Probe : public Component {
public:
    explicit Probe(std::string l) : label(std::move(l)) {}
    std::string label;
    std::function<void(Probe&)> onAwake;

    void awake() override {
        // Logged before onAwake runs, so hooks that the callback sets off in other probes come
        // after this entry.
        g_log.push_back(label + ".awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { g_log.push_back(label + ".enable"); }
    void start() override { g_log.push_back(label + ".start"); }
    // Counted and not logged, so stepping a case adds no entries for updates.
    void update() override { ++updates; }
    void onDisable() override { g_log.push_back(label + ".disable"); }
    void onDestroy() override { g_log.push_back(label + ".destroy"); }
    int updates = 0;
};

// On an active object the new probe has woken and been enabled by the time this returns; on an
// inactive one nothing is logged yet.
Probe& probe(GameObject& o, std::string label) {
    return o.addComponent<Probe>(std::move(label));
}

// One row of the table: expected lists the entries logged while act runs, or those since act last
// cleared the log to leave out its own set-up.
struct LifecycleCase {
    const char* name;
    std::function<void(Runtime&, GameObject& parent, GameObject& child)> act;
    std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise dump raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

// Each case builds parent P (probe "p") with child C (probe "c"), both inactive and never woken,
// clears the log, then acts.
TEST_P(LifecycleTable, ProducesHooksInOrder) {
    Runtime rt;
    Scene& s = rt.createScene("t");
    GameObject& parent = s.createObject("P");
    // Must come before the probes are added. C itself stays active and sleeps merely because its
    // parent is inactive, so it has to be under P before it gets its probe.
    parent.setActive(false);
    GameObject& child = s.createObject("C");
    child.transform().setParent(&parent.transform());
    probe(parent, "p");
    probe(child, "c");
    g_log.clear();
    GetParam().act(rt, parent, child);
    EXPECT_EQ(g_log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"ActivateParentWakesSubtreeInsideTheCall",
                      [](Runtime&, GameObject& p, GameObject&) { p.setActive(true); },
                      {"p.awake", "p.enable", "c.awake", "c.enable"}},
        LifecycleCase{"StartRunsOnTheNextFrame",
                      [](Runtime& rt, GameObject& p, GameObject&) {
                          p.setActive(true);
                          // Both starts come after both enables, parent first, and not inside
                          // setActive.
                          rt.step();
                      },
                      {"p.awake", "p.enable", "c.awake", "c.enable", "p.start", "c.start"}},
        LifecycleCase{"DeactivateRunsDisableBelow",
                      [](Runtime& rt, GameObject& p, GameObject&) {
                          p.setActive(true);
                          rt.step();
                          g_log.clear();
                          p.setActive(false);
                      },
                      {"p.disable", "c.disable"}},
        LifecycleCase{"ReactivateEnablesWithoutSecondAwakeOrStart",
                      [](Runtime& rt, GameObject& p, GameObject&) {
                          p.setActive(true);
                          rt.step();
                          p.setActive(false);
                          g_log.clear();
                          p.setActive(true);
                          // A second start would show up in this frame; none is expected.
                          rt.step();
                      },
                      {"p.enable", "c.enable"}},
        LifecycleCase{"InactiveChildStaysAsleep",
                      [](Runtime&, GameObject& p, GameObject& c) {
                          c.setActive(false);
                          p.setActive(true);
                      },
                      {"p.awake", "p.enable"}},
        LifecycleCase{"NeverWokenObjectDestroyedRunsNoHooks",
                      [](Runtime& rt, GameObject& p, GameObject&) {
                          // Nothing here has had its awake, so neither disable nor destroy is due.
                          rt.destroy(p);
                          rt.step();
                      },
                      {}},
        LifecycleCase{"DestroyAtEndOfFrameDisablesThenDestroys",
                      [](Runtime& rt, GameObject& p, GameObject&) {
                          p.setActive(true);
                          rt.step();
                          g_log.clear();
                          rt.destroy(p);
                          // The marker proves that destroy merely queues the object: the hooks
                          // follow in the step, and the disables of the whole subtree come before
                          // the first destroy.
                          g_log.push_back("requested");
                          rt.step();
                      },
                      {"requested", "p.disable", "c.disable", "p.destroy", "c.destroy"}},
        LifecycleCase{"DisabledComponentAwakesButDoesNotEnable",
                      [](Runtime&, GameObject& p, GameObject&) {
                          p.getComponent<Probe>()->setEnabled(false);
                          p.setActive(true);
                      },
                      {"p.awake", "c.awake", "c.enable"}},
        // One component's awake enables another that is disabled and has not woken yet: it
        // still wakes before it is enabled, wherever it sits.
        LifecycleCase{"EnabledBelowFromAnAwakeWakesFirst",
                      [](Runtime&, GameObject& p, GameObject& c) {
                          Probe* later = c.getComponent<Probe>();
                          later->setEnabled(false);
                          // When this callback runs, c has not woken, so setEnabled must not log
                          // an enable yet. The walk reaches c afterwards and gives it awake and
                          // then enable.
                          p.getComponent<Probe>()->onAwake = [later](Probe&) { later->setEnabled(true); };
                          p.setActive(true);
                      },
                      {"p.awake", "p.enable", "c.awake", "c.enable"}},
        LifecycleCase{"EnabledLaterOnTheSameObjectFromAnAwakeWakesFirst",
                      [](Runtime&, GameObject& p, GameObject&) {
                          Probe& later = probe(p, "q");
                          later.setEnabled(false);
                          // q was added after p on the same object, so it is still asleep here and
                          // gets both hooks when its turn comes, ahead of the child.
                          p.getComponent<Probe>()->onAwake = [&later](Probe&) { later.setEnabled(true); };
                          p.setActive(true);
                      },
                      {"p.awake", "p.enable", "q.awake", "q.enable", "c.awake", "c.enable"}},
        LifecycleCase{"EnabledEarlierOnTheSameObjectFromAnAwakeIsEnabledAfterItsAwake",
                      [](Runtime&, GameObject& p, GameObject& c) {
                          Probe* earlier = c.getComponent<Probe>();
                          earlier->setEnabled(false);
                          // Here c has already woken while disabled, so enabling it from d's awake
                          // logs c.enable at once, between d.awake and d.enable.
                          probe(c, "d").onAwake = [earlier](Probe&) { earlier->setEnabled(true); };
                          p.setActive(true);
                      },
                      {"p.awake", "p.enable", "c.awake", "d.awake", "c.enable", "d.enable"}},
        LifecycleCase{"EnabledFromAnAwakeThenDisabledAgainNeverEnables",
                      [](Runtime&, GameObject& p, GameObject& c) {
                          Probe* later = c.getComponent<Probe>();
                          later->setEnabled(false);
                          p.getComponent<Probe>()->onAwake = [later](Probe&) {
                              later->setEnabled(true);
                              // By the time c's turn comes it is disabled again, so it wakes
                              // without being enabled.
                              later->setEnabled(false);
                          };
                          p.setActive(true);
                      },
                      {"p.awake", "p.enable", "c.awake"}},
        LifecycleCase{"ReparentUnderInactiveDisables",
                      [](Runtime& rt, GameObject& p, GameObject& c) {
                          p.setActive(true);
                          GameObject& other = rt.activeScene().createObject("O");
                          other.setActive(false);
                          g_log.clear();
                          // No step follows, so the disable must come from inside setParent. O
                          // carries no probe and adds no entries of its own.
                          c.transform().setParent(&other.transform());
                      },
                      {"c.disable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, AwakeAndEnableOfOneComponentComeBeforeTheNextComponentAwakes) {
    Runtime rt;
    Scene& s = rt.createScene("t");
    GameObject& o = s.createObject("O");
    o.setActive(false);
    probe(o, "a");
    probe(o, "b");
    g_log.clear();
    o.setActive(true);
    // The hooks are not run in two passes: a is enabled while b is still asleep.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
}

TEST(Lifecycle, ComponentAddedToActiveObjectWakesAtOnce) {
    Runtime rt;
    GameObject& o = rt.createScene("t").createObject("O");
    g_log.clear();
    probe(o, "x");
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.awake", "x.enable"}));
}

TEST(Lifecycle, UpdatesOnlyWhileActiveAndEnabled) {
    Runtime rt;
    GameObject& o = rt.createScene("t").createObject("O");
    Probe& p = probe(o, "x");
    rt.step(3);
    EXPECT_EQ(p.updates, 3);
    p.setEnabled(false);
    rt.step(2);
    EXPECT_EQ(p.updates, 3);
    p.setEnabled(true);
    // The probe is enabled again but its object is now inactive, and an update needs both.
    // Afterwards the count goes on from 3 to 4, without making up for missed frames.
    o.setActive(false);
    rt.step(2);
    EXPECT_EQ(p.updates, 3);
    o.setActive(true);
    rt.step();
    EXPECT_EQ(p.updates, 4);
}

TEST(Lifecycle, DestroyedObjectAnswersUntilEndOfFrameThenHandlesReadMissing) {
    Runtime rt;
    Scene& s = rt.createScene("t");
    GameObject& o = s.createObject("O");
    GameObject& child = s.createObject("Child");
    child.transform().setParent(&o.transform());
    Probe& p = probe(child, "c");
    // After the step below, o, child and p refer to objects that are gone, so from there on the
    // handles have to be asked.
    Ref<GameObject> handle(&o);
    Ref<GameObject> childHandle(&child);
    Ref<Probe> probeHandle(&p);
    rt.destroy(o);
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->name(), "O");
    rt.step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(s.find("O"), nullptr);
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Runtime rt;
    GameObject& o = rt.createScene("t").createObject("O");
    Probe& p = probe(o, "x");
    Ref<Probe> h(&p);
    rt.step();
    g_log.clear();
    rt.destroy(p);
    rt.step();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.disable", "x.destroy"}));
}

TEST(Lifecycle, ComponentQueriesFollowTheHierarchy) {
    Runtime rt;
    Scene& s = rt.createScene("t");
    GameObject& a = s.createObject("A");
    GameObject& b = s.createObject("B");
    GameObject& c = s.createObject("C");
    b.transform().setParent(&a.transform());
    c.transform().setParent(&b.transform());
    Probe& pa = probe(a, "a");
    Probe& pc = probe(c, "c");
    // The searches start at the object itself: c finds its own probe, while b has none and goes up
    // to a or down to c.
    EXPECT_EQ(c.getComponentInParent<Probe>(), &pc);
    EXPECT_EQ(b.getComponentInParent<Probe>(), &pa);
    EXPECT_EQ(b.getComponentInChildren<Probe>(), &pc);
    c.setActive(false);
    // Inactive objects are passed over unless the call passes true, as the next line does.
    EXPECT_EQ(b.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(b.getComponentInChildren<Probe>(true), &pc);
    EXPECT_EQ(a.getComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(rt.findObjectOfType<Probe>(), &pa);
    a.setActive(false);
    EXPECT_EQ(rt.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Probe>(true), &pa);
    // With a inactive the whole tree is, yet a path still finds c.
    EXPECT_EQ(rt.findObject("A/B/C"), &c);
}

TEST(Lifecycle, TagsCompareExactly) {
    Runtime rt;
    GameObject& o = rt.createScene("t").createObject("O");
    o.setTag("Player");
    EXPECT_TRUE(o.compareTag("Player"));
    EXPECT_FALSE(o.compareTag("player"));
}

// A service that keeps its first instance across loads.
class Service : public Component {
public:
    // Static, so it outlives the runtime; being a handle, it reads as missing once its object is
    // gone, where a plain pointer would dangle.
    static inline Ref<Service> instance;
    bool kept = false;
    void awake() override { kept = keepFirstInstance(*this, instance); }
};

TEST(Lifecycle, KeepFirstInstanceDestroysLaterDuplicateAndSurvivesLoads) {
    Runtime rt;
    // Builds a new Service for whatever scene is asked for, so the second load produces a
    // duplicate whose awake finds instance already taken.
    rt.setSceneLoader([](Scene& scene, const std::string&) {
        scene.createObject("Svc").addComponent<Service>();
        return true;
    });
    rt.registerScene(0, "a", "a");
    rt.registerScene(1, "b", "b");
    ASSERT_TRUE(rt.loadSceneNow(0));
    Service* first = Service::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->kept);
    rt.loadScene(1);
    // loadScene waits for a frame, unlike loadSceneNow, and the duplicate is destroyed at the end
    // of one, so both need steps to happen.
    rt.step(2);
    EXPECT_EQ(Service::instance.get(), first);
    EXPECT_EQ(rt.findObjectsOfType<Service>().size(), 1u);
    // The kept object has moved out of the scene it was loaded into, which is how it outlives the
    // change to b.
    EXPECT_EQ(&first->gameObject().scene(), &rt.persistentScene());
}

} // namespace
} // namespace engine
