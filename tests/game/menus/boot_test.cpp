/*
 * Starts the game from its boot scene and follows it into the menu. A stored key chooses between
 * the privacy notice and the loading panel, and the loading bar then opens the menu scene.
 * prepare() builds a runtime over the test's preference file, launch() also loads the boot scene,
 * and quit() drops the runtime, so a second launch() sees what the first one stored. The last two
 * tests check what must outlive the boot scene: its services, the frame rate and the freeing of
 * assets on low memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics.h"
#include "engine/platform/app_memory.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/adsManager.h"
#include "game/analytics/FbAnalytics.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/soundManager.h"
#include "tests/engine/core/found.h"
#include "tests/game/register_everything.h"

namespace game {
namespace {

constexpr const char* kNotice = "Canvas/PrivacyPanel";
constexpr const char* kLoading = "Canvas/LoadingPanel";

// Launches of the game from the real boot scene, sharing one preference file between launches the
// way installs do; each launch is a fresh runtime and a freshly opened store.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerEverything();
        engine::Console::setEcho(false);
        // The process id and the test name keep test programs running side by side out of each
        // other's preference files.
        data = std::filesystem::temp_directory_path() /
               ("coachline-boot-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
    }
    void TearDown() override {
        quit();
        std::filesystem::remove_all(data);
    }

    // Opens the store and a runtime with the scene files; the boot scene is not loaded yet.
    void prepare() {
        // The previous launch must be closed first, so that its store is released before the same
        // file is opened again.
        quit();
        rt = std::make_unique<engine::Runtime>();
        // The store, the scene files and the analytics folder are set up before any scene loads,
        // since the scripts of the boot scene read the preferences as soon as it opens.
        engine::Prefs::use(*rt, engine::PrefStore::open(data / "prefs.db"));
        rt->service<engine::RandomSource>().seed(20240601);
        engine::SceneFiles::install(*rt, COACHLINE_SOURCE_DIR "/assets");
        rt->service<engine::Analytics>().setDataFolder(data);
    }
    // A failed assertion in here leaves only launch(); the calling test carries on and meets the
    // missing scene in its own checks.
    void launch() {
        prepare();
        ASSERT_TRUE(rt->loadSceneNow(kBootScene)) << "boot scene did not load";
    }
    // Closes the app: the runtime goes, and the store file with it.
    void quit() {
        if (rt) {
            // Analytics works in the data folder, so its checks are waited for while the runtime
            // still exists and before TearDown deletes that folder.
            rt->service<engine::Analytics>().waitForChecks();
            rt.reset();
        }
    }

    engine::GameObject& object(const std::string& path) { return engine::test::found(rt->findObject(path), path); }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    bool sceneLoaded(const std::string& name) {
        for (auto* s : rt->loadedScenes())
            if (s->name() == name) return true;
        return false;
    }
    // Frames until the menu scene has opened; the number of frames it took, or -1.
    int framesUntilMenu(int limit) {
        // Counting starts at 1, so a result above 0 means the menu opened, and the caller can use
        // the same number as a measure of time.
        for (int frame = 1; frame <= limit; ++frame) {
            rt->step(1);
            if (sceneLoaded("menu")) return frame;
        }
        return -1;
    }

    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> rt;
    engine::ConsoleCapture console;
};

TEST_F(BootTest, TheStoredKeyPicksTheNoticeOrTheLoadingPanelAndAlwaysEndsAtOne) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool notice;
    };
    const Case cases[] = {
        {"fresh install", std::nullopt, true},
        {"stored 0", 0, true},
        {"notice shown before", 1, false},
        {"any other value", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // The preference file is shared by the rows and each boot leaves the key at 1, so it is
        // removed first. Without this the fresh install row would depend on its place in the
        // table.
        engine::Prefs::deleteKey("privacyonce");
        if (c.stored) engine::Prefs::setInt("privacyonce", *c.stored);
        ASSERT_TRUE(rt->loadSceneNow(kBootScene));
        EXPECT_EQ(active(kNotice), c.notice);
        EXPECT_EQ(active(kLoading), !c.notice);
        // Every starting value ends at 1, even 7. The default of -1 would reveal a key that was
        // never written.
        EXPECT_EQ(engine::Prefs::getInt("privacyonce", -1), 1);
    }
}

TEST_F(BootTest, FirstLaunchShowsTheNoticeUntilOkAndQuittingOnItSkipsItNextTime) {
    launch();
    ASSERT_TRUE(active(kNotice));
    EXPECT_EQ(engine::Prefs::getInt("privacyonce", -1), 1) << "written before the notice is even answered";
    rt->runFor(3);
    EXPECT_TRUE(active(kNotice));
    EXPECT_FALSE(active(kLoading));
    EXPECT_TRUE(sceneLoaded("boot")) << "nothing loads while the notice waits";
    EXPECT_FALSE(sceneLoaded("menu"));

    // Closed on the notice without OK: the next launch goes straight to loading, with no input.
    quit();
    launch();
    EXPECT_FALSE(active(kNotice));
    EXPECT_TRUE(active(kLoading));
    // At 60 frames a second, 0.85 s is about 51 frames. The limit of 120 only stops the wait,
    // while the check for 66 frames below allows some slack.
    int frames = framesUntilMenu(120);
    ASSERT_GT(frames, 0) << "the loading panel never opened the menu scene";
    EXPECT_LE(frames, 66) << "about 0.85 s of bar at the default speed";
    EXPECT_FALSE(sceneLoaded("boot"));
}

TEST_F(BootTest, OkSwitchesToTheLoadingBarWhichOpensTheMenuEvenFromAPause) {
    launch();
    auto* ok = object("Canvas/PrivacyPanel/Ok").getComponent<engine::Button>();
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->acceptsInput());
    // With the clock stopped beforehand, a time scale of 1 after the click can only come from the
    // loading panel.
    rt->time().setTimeScale(0);
    ok->click();
    EXPECT_FALSE(active(kNotice));
    EXPECT_TRUE(active(kLoading));
    EXPECT_EQ(rt->time().timeScale(), 1) << "the bar starts the clock again";
    // No frame has run since the click, so these are the values the panel sets when it is switched
    // on.
    EXPECT_EQ(object("Canvas/LoadingPanel/Percent").getComponent<engine::Text>()->text(), "");
    EXPECT_EQ(object("Canvas/LoadingPanel/Bar").getComponent<engine::Image>()->fillAmount(), 0);

    // Thirty frames are half a second, well inside the bar's 0.85 s, so the label must be counting
    // but not past 89.
    rt->step(30);
    EXPECT_FALSE(sceneLoaded("menu"));
    const std::string halfway = object("Canvas/LoadingPanel/Percent").getComponent<engine::Text>()->text();
    // This has to be asserted before the conversion, because std::stoi throws on an empty string.
    // It stops reading at the percent sign.
    ASSERT_FALSE(halfway.empty());
    EXPECT_GT(std::stoi(halfway), 0);
    EXPECT_LE(std::stoi(halfway), 89);

    int frames = framesUntilMenu(60);
    ASSERT_GT(frames, 0) << "the bar did not open the menu scene within a second";
    EXPECT_FALSE(sceneLoaded("boot"));
}

TEST_F(BootTest, TheBootServicesSurviveIntoTheMenuAndTheirCopiesThere) {
    prepare();
    // With the key already stored the boot goes straight to loading, so no button has to be
    // pressed.
    engine::Prefs::setInt("privacyonce", 1);
    ASSERT_TRUE(rt->loadSceneNow(kBootScene));
    // These addresses are only compared after the scene change and never followed, so a service
    // that was destroyed by mistake shows up as a failed comparison.
    soundManager* sound = soundManager::instance.get();
    adsManager* ads = adsManager::instance.get();
    FbAnalytics* analytics = FbAnalytics::Instance.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(analytics, nullptr);

    ASSERT_GT(framesUntilMenu(120), 0);
    rt->step(2); // the menu scene's copies are gone at the end of the frame that loaded it
    EXPECT_EQ(rt->findObjectsOfType<soundManager>(true).size(), 1u);
    EXPECT_EQ(rt->findObjectsOfType<adsManager>(true).size(), 1u);
    EXPECT_EQ(rt->findObjectsOfType<FbAnalytics>(true).size(), 1u);
    EXPECT_EQ(soundManager::instance.get(), sound) << "the boot scene's service is the one kept";
    EXPECT_EQ(adsManager::instance.get(), ads);
    EXPECT_EQ(FbAnalytics::Instance.get(), analytics);
    EXPECT_EQ(rt->findObjectOfType<soundManager>(), sound);
}

TEST_F(BootTest, OptimizationHoldsSixtyFramesAndFreesUnusedAssetsOnLowMemoryForTheWholeRun) {
    prepare();
    // Starting from 30 makes sure that the 60 seen later was set by the boot scene and was not
    // there already.
    rt->time().setTargetFrameRate(30);
    const std::filesystem::path assets = COACHLINE_SOURCE_DIR "/assets";
    std::string error;
    auto held = rt->service<engine::AssetLibrary>().load("sprite", assets, "sprites/horn.png", error);
    ASSERT_NE(held, nullptr) << error;
    // The weak pointer watches the sprite without keeping it alive. Once `held` is reset, only the
    // library's own cache still holds it.
    std::weak_ptr<engine::Asset> cached = held;
    held.reset();
    rt->service<engine::AppMemory>().notifyLowMemory();
    EXPECT_FALSE(cached.expired()) << "no one asked to free assets before the boot scene";

    engine::Prefs::setInt("privacyonce", 1);
    ASSERT_TRUE(rt->loadSceneNow(kBootScene));
    EXPECT_EQ(rt->time().targetFrameRate(), 60);
    // The second warning is sent after the boot scene has gone, because a handler that lived and
    // died with that scene would miss it.
    ASSERT_GT(framesUntilMenu(120), 0);
    EXPECT_FALSE(sceneLoaded("boot"));
    rt->service<engine::AppMemory>().notifyLowMemory();
    EXPECT_TRUE(cached.expired()) << "the warning still frees the cache after the boot scene is gone";
    EXPECT_EQ(rt->time().targetFrameRate(), 60);
}

} // namespace
} // namespace game
