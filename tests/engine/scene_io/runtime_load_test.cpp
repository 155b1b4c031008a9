/*
 * Exercises scene loading from JSON through a Runtime, then the offline checker that reports the
 * problems of an assets folder. Most tests build a Runtime, point SceneFiles::install at a folder,
 * request a scene by build index or name, and look at which objects exist afterwards. A queued
 * load needs a step() before its effect shows, while loadSceneNow answers at once with a bool.
 * Failed loads are judged from two sides: the previous scene must be untouched, and the captured
 * console text must name the cause. The checker tests need no loaded scene and compare a returned
 * count with the lines written to a stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/check_scenes.h"
#include "engine/scene_io/scene_files.h"
#include "tests/engine/scene_io/scene_io_fixture.h"

namespace sceneio_test {
namespace {

// Scene files name components by string, so the types have to be registered before a test loads or
// checks anything.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override { registerTestTypes(); }
};

TEST_F(SceneLoading, InstallRegistersTheGameScenes) {
    Runtime rt;
    SceneFiles::install(rt, fixtureAssets());
    const auto& reg = rt.sceneRegistry();
    // The position in this list is the expected build index, so the order matters: "gameplay" must
    // be 2, which later tests rely on when they load scene 2.
    std::vector<std::pair<std::string, std::string>> want{{"boot", "scenes/boot.json"},
                                                          {"menu", "scenes/menu.json"},
                                                          {"gameplay", "scenes/gameplay.json"},
                                                          {"day", "scenes/day.json"},
                                                          {"night", "scenes/night.json"}};
    for (int i = 0; i < 5; ++i) {
        // This has to be fatal, because at() on the next line would throw for an index that is not
        // registered.
        ASSERT_TRUE(reg.count(i)) << i;
        EXPECT_EQ(reg.at(i), want[static_cast<size_t>(i)]);
    }
}

TEST_F(SceneLoading, LoadHappensAtTheNextFrameAndReplacesTheScene) {
    Runtime rt;
    SceneFiles::install(rt, fixtureAssets());
    rt.loadScene(1);
    // loadScene only queues the request, so nothing of the menu exists until step() runs.
    EXPECT_EQ(rt.findObject("MenuRoot"), nullptr);
    rt.step();
    ASSERT_NE(rt.findObject("MenuRoot"), nullptr);
    EXPECT_EQ(rt.activeScene().name(), "menu");

    rt.loadScene("gameplay");
    // The old scene stays complete until the frame boundary, so code that runs after the request
    // in the same frame can still use its objects.
    EXPECT_NE(rt.findObject("MenuRoot"), nullptr);
    rt.step();
    EXPECT_EQ(rt.findObject("MenuRoot"), nullptr);
    GameObject* root = rt.findObject("GameplayRoot");
    ASSERT_NE(root, nullptr);
    // The value 2 comes from the fixture's gameplay file and differs from Marker's default of 0,
    // so it shows that fields were applied and not just that the object was created.
    EXPECT_EQ(root->getComponent<Marker>()->value, 2);
    EXPECT_EQ(rt.activeScene().buildIndex(), 2);
}

TEST_F(SceneLoading, BrokenSceneLeavesTheOldOneLoadedAndSaysWhy) {
    TempAssets assets;
    assets.write("scenes/gameplay.json", R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})");
    // The JSON is well formed and the type is known; the one fault is a bool in the integer field
    // count. The load therefore fails on a field value, not on parsing.
    assets.write("scenes/menu.json", R"({"objects": [{"id": "m", "name": "New", "components": [{"type": "Probe", "fields": {"count": true}}]}]})");
    Runtime rt;
    SceneFiles::install(rt, assets.path());
    ASSERT_TRUE(rt.loadSceneNow(2));
    GameObject* old = rt.findObject("Old");
    ASSERT_NE(old, nullptr);
    // Kept across the failed load to check that this very component stays enabled. It may be used
    // afterwards only because the old scene is not destroyed.
    Probe* oldProbe = old->getComponent<Probe>();

    ConsoleCapture capture;
    rt.loadScene(1);
    rt.step();
    // Comparing addresses shows that the object was never torn down; a reloaded copy named "Old"
    // would not pass.
    EXPECT_EQ(rt.findObject("Old"), old);
    EXPECT_TRUE(oldProbe->isActiveAndEnabled());
    EXPECT_EQ(rt.findObject("New"), nullptr);
    EXPECT_EQ(rt.activeScene().buildIndex(), 2);
    // The message leads from file to object, id, component and field before giving the reason, so
    // an author can find the spot without a debugger.
    EXPECT_TRUE(capture.contains("scenes/menu.json: object \"New\" (id m), component Probe, field \"count\": expected an integer, got a bool true"))
        << joined(capture.lines());
    EXPECT_TRUE(capture.contains("scenes/menu.json was not loaded: 1 problem")) << joined(capture.lines());
    rt.step(3); // keeps running on the old scene
    EXPECT_TRUE(oldProbe->isActiveAndEnabled());
}

TEST_F(SceneLoading, AnotherAssetsFolderIsReadInsteadOfTheDefault) {
    TempAssets first, second;
    first.write("scenes/gameplay.json", R"({"objects": [{"name": "FromFirst", "components": [{"type": "Probe", "fields": {"sprite": "sprites/s.txt"}}]}]})");
    first.write("sprites/s.txt", "first");
    second.write("scenes/gameplay.json", R"({"objects": [{"name": "FromSecond", "components": [{"type": "Probe", "fields": {"sprite": "sprites/s.txt"}}]}]})");
    second.write("sprites/s.txt", "second");
    std::string seen[2];
    const TempAssets* folders[2] = {&first, &second};
    // Each pass has its own Runtime, destroyed before the next begins. What could carry over is
    // state held outside it, such as assets keyed by relative path.
    for (int i = 0; i < 2; ++i) {
        Runtime rt;
        SceneFiles::install(rt, folders[i]->path());
        ASSERT_TRUE(rt.loadSceneNow(2));
        auto probes = rt.findObjectsOfType<Probe>();
        ASSERT_EQ(probes.size(), 1u);
        // Joins the object name with the sprite text, so one comparison covers both the scene file
        // and the asset it refers to.
        seen[i] = probes[0]->gameObject().name() + " " + probes[0]->sprite->text;
    }
    EXPECT_EQ(seen[0], "FromFirst first");
    EXPECT_EQ(seen[1], "FromSecond second"); // same relative path, other folder: not the cached asset
}

TEST_F(SceneLoading, ScenePathsMayNotLeaveTheAssetsFolder) {
    TempAssets assets;
    assets.write("scenes/x.json", R"({"objects": []})");
    Runtime rt;
    // The root is the scenes subfolder, so both paths below point at a file that really exists.
    // They are refused for their form, not because nothing is found.
    SceneFiles::install(rt, assets.path() / "scenes");
    rt.registerScene(7, "escape", "../scenes/x.json");
    // This path lies inside the root and is still refused: being absolute is enough.
    rt.registerScene(8, "absolute", (assets.path() / "scenes/x.json").string());
    ConsoleCapture capture;
    EXPECT_FALSE(rt.loadSceneNow(7));
    EXPECT_FALSE(rt.loadSceneNow(8));
    EXPECT_TRUE(anyLineHas(capture.lines(), {"../scenes/x.json", "leaves the assets folder"})) << joined(capture.lines());
    EXPECT_TRUE(anyLineHas(capture.lines(), {"x.json", "is absolute"})) << joined(capture.lines());
}

TEST_F(SceneLoading, ObjectsOfABrokenFileNeverWakeUp) {
    TempAssets assets;
    // Receiver is valid and Probe's type is known; only the reference to id "gone" has no object
    // behind it. One unresolved reference must keep the whole file from waking.
    assets.write("scenes/menu.json", R"({"objects": [{"name": "A", "components": [{"type": "Receiver"}, {"type": "Probe", "fields": {"receiver": {"ref": "gone"}}}]}]})");
    Runtime rt;
    SceneFiles::install(rt, assets.path());
    // Gives the runtime an active scene whose name can be checked after the failed load.
    rt.createScene("current");
    ConsoleCapture capture;
    // The counter is static and keeps its value between tests in the same process, so it is
    // cleared before the load.
    Probe::woken = 0;
    rt.loadScene(1);
    rt.step();
    EXPECT_EQ(Probe::woken, 0);
    EXPECT_EQ(rt.findObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(rt.activeScene().name(), "current");
}

TEST_F(SceneLoading, CheckScenesPassesTheFixtureFolder) {
    std::ostringstream out;
    EXPECT_EQ(checkScenes(fixtureAssets(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

TEST_F(SceneLoading, CheckScenesReadsFoldersThatAreLinksElsewhere) {
    TempAssets assets, elsewhere;
    // The five registered scenes have to exist, since a missing one counts as a problem and would
    // hide what this test is about.
    for (const char* s : {"boot", "menu", "gameplay", "day", "night"}) assets.write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    elsewhere.write("prefabs/car.json", R"({"objects": [{"name": "Car"}]})");
    // The first argument is the target and the second the link, so prefabs inside the assets
    // folder leads to a directory outside it.
    std::filesystem::create_directory_symlink(elsewhere.path() / "prefabs", assets.path() / "prefabs");
    std::ostringstream out;
    EXPECT_EQ(checkScenes(assets.path(), out), 0) << out.str();
}

TEST_F(SceneLoading, CheckScenesReportsEveryProblemOfEveryFile) {
    TempAssets assets;
    // "night" is left out on purpose to provoke the missing-scene report for build index 4.
    for (const char* s : {"boot", "menu", "gameplay", "day"}) assets.write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    // Overwrites the empty menu written above. It holds two independent faults in one object, so
    // the checker must go on after the first.
    assets.write("scenes/menu.json", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"other": {"ref": "b"}}}]}]})");
    // This scene has no build index and is found by walking the folder. The missing sprite of its
    // prefab is expected twice: once through the instance "car" and once for the prefab file
    // itself.
    assets.write("scenes/extra/level1.json", R"({"objects": [{"prefab": "prefabs/car.json", "id": "car"}]})");
    assets.write("prefabs/car.json", R"({"objects": [{"name": "Car", "components": [{"type": "Probe", "fields": {"sprite": "sprites/car.txt"}}]}]})");
    assets.write("prefabs/nested/bad.json", "{");

    Runtime rt; // a runtime of the app's own keeps running around the check
    std::ostringstream out;
    int count = checkScenes(assets.path(), out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Ties the returned count to the output: each problem takes exactly one line.
    EXPECT_EQ(count, static_cast<int>(lines.size()));
    EXPECT_TRUE(anyLineHas(lines, {"scenes/night.json: missing", "build index 4"})) << out.str();
    EXPECT_TRUE(anyLineHas(lines, {"scenes/menu.json: object \"A\" (id a), component Nope: unknown component type"})) << out.str();
    EXPECT_TRUE(anyLineHas(lines, {"scenes/menu.json: object \"A\" (id a), component Probe, field \"other\": no object with id \"b\""})) << out.str();
    EXPECT_TRUE(anyLineHas(lines, {"prefabs/car.json (instance \"car\" in scenes/extra/level1.json)", "sprites/car.txt\" not found"})) << out.str();
    EXPECT_TRUE(anyLineHas(lines, {"prefabs/car.json: object \"Car\", component Probe, field \"sprite\"", "not found"})) << out.str();
    EXPECT_TRUE(anyLineHas(lines, {"prefabs/nested/bad.json: line 1", "bad JSON"})) << out.str();
    // The check must hand the current runtime back, or the surrounding app would go on with the
    // wrong one.
    EXPECT_EQ(&Runtime::current(), &rt);

    std::ostringstream none;
    // A folder that does not exist counts as one problem; a result of 0 would look like a
    // successful check.
    EXPECT_EQ(checkScenes(assets.path() / "nowhere", none), 1);
    EXPECT_NE(none.str().find("does not exist"), std::string::npos);
}

} // namespace
} // namespace sceneio_test
