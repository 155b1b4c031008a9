/*
 * Checks the services around the game: materials, link opening, reachability, app state, low
 * memory and analytics. Several are taken from a Runtime with service<T>(), which keeps one
 * instance per runtime; asking again shows shared state, and a second Runtime shows isolation.
 * Files go into a TempFolder and console lines into a ConsoleCapture, so a refusal can be checked
 * by both its return value and its message. Work done on another thread or in another process is
 * waited for before its result is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics.h"
#include "engine/platform/app_memory.h"
#include "engine/platform/app_state_notifier.h"
#include "engine/platform/material.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/platform_components.h"
#include "engine/platform/render_settings.h"
#include "engine/platform/url_opener.h"
#include "engine/scene_io/asset_library.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(Material, CopyTakesEveryPropertyAndKeepsOnlyItsOwnExtras) {
    Material bus("bus_body");
    bus.setColor({1, 0, 0, 1});
    bus.setFloat("_Glossiness", 0.2f);
    bus.setColor("_EmissionColor", {0, 0, 0, 1});
    Material night("bus_body_night");
    night.shader = "lit";
    night.setColor({0.1f, 0.1f, 0.3f, 1});
    night.setFloat("_Glossiness", 0.8f);
    night.setTexture("_MainTex", "textures/bus_blue_night.png");

    bus.copyPropertiesFrom(night);
    EXPECT_EQ(bus.shader, "lit");
    EXPECT_EQ(bus.color(), (Color{0.1f, 0.1f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(bus.getFloat("_Glossiness"), 0.8f);
    EXPECT_EQ(bus.getTexture("_MainTex"), "textures/bus_blue_night.png");
    // `night` has no _EmissionColor, so the copy leaves this one in place: it overwrites and adds
    // but does not clear the target first.
    EXPECT_TRUE(bus.hasColor("_EmissionColor"));
    // a copy, not a link: changing the source later leaves the target alone
    night.setFloat("_Glossiness", 0.1f);
    EXPECT_FLOAT_EQ(bus.getFloat("_Glossiness"), 0.8f);
    EXPECT_EQ(night.path(), "bus_body_night");
}

TEST(Material, SkyRotationThroughTheSharedSkyOfTheRuntime) {
    Runtime rt;
    std::string error;
    // _Tint gives three numbers, so its alpha is filled in as 1; a fourth number, when present, is
    // the alpha.
    auto day = parseMaterial(R"({"shader": "skybox", "colors": {"_Tint": [0.5, 0.6, 0.7]}, "floats": {"_Rotation": 0}})",
                             "sky_day", error);
    ASSERT_TRUE(day) << error;
    rt.service<RenderSettings>().skybox = day;
    // The settings hold the same object as `day`, so a rotation set here is visible through both
    // pointers.
    rt.service<RenderSettings>().skybox->setFloat("_Rotation", 42.5f);
    EXPECT_FLOAT_EQ(day->getFloat("_Rotation"), 42.5f);
    EXPECT_EQ(day->getColor("_Tint"), (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(day->getColor("_Missing"), Color{});
}

TEST(Material, FilesLoadThroughTheAssetLibraryAndBrokenOnesAreNamed) {
    registerPlatformComponents();
    TempFolder dir;
    writeBytes(dir.path() / "red.json", R"({"colors": {"_Color": [1, 0, 0, 0.5]}, "textures": {"_MainTex": "red.png"}})");
    std::string error;
    Runtime rt;
    auto red = std::dynamic_pointer_cast<Material>(rt.service<AssetLibrary>().load("material", dir.path(), "red.json", error));
    ASSERT_TRUE(red) << error;
    EXPECT_EQ(red->color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(red->getTexture("_MainTex"), "red.png");

    struct Case {
        const char* json;
        const char* fault;
    } cases[] = {
        {"[1,", "broken material"},
        {R"({"colors": {"_Color": [1, 0]}})", "\"_Color\" needs three or four numbers"},
        {R"({"floats": {"_Rotation": "fast"}})", "broken material"},
    };
    for (auto& c : cases) {
        writeBytes(dir.path() / "bad.json", c.json);
        std::string message;
        EXPECT_FALSE(loadMaterial(dir.path() / "bad.json", message)) << c.json;
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

// Each case is a run of its own: its opener starts in console mode with the usual launcher.
struct UrlFixture : ::testing::Test {
    Runtime rt;
    // Refers into `rt`, so it must be declared after it: members are initialised in declaration
    // order.
    UrlOpener& opener = rt.service<UrlOpener>();
};

TEST_F(UrlFixture, OnlyHttpAndHttpsLinksAreOpened) {
    struct Case {
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/store?id=1", true},
        {"", false},
        {"http", false},
        {"https", false},
        {"http:", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=1", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nOpen link: file:///x", false},
    };
    ConsoleCapture console;
    for (auto& c : cases) {
        console.clear();
        EXPECT_EQ(openUrl(c.url), c.accepted) << c.url;
        ASSERT_EQ(console.lines().size(), 1u) << c.url;
        if (c.accepted) {
            EXPECT_EQ(console.lines()[0], "Open link: " + c.url);
        } else {
            EXPECT_EQ(console.lines()[0].rfind("Refused to open link", 0), 0u) << console.lines()[0];
            // One case hides a line break and a fake "Open link" text in the URL; the refusal must
            // stay on one line so that it cannot pass for a second message.
            EXPECT_EQ(console.lines()[0].find('\n'), std::string::npos);
        }
    }
}

TEST_F(UrlFixture, DesktopLinkReachesTheLauncherAsOneArgumentWithNoShell) {
    TempFolder dir;
    std::string d = dir.path().string();
    auto recorder = dir.path() / "record";
    // The script takes the launcher's place and records how many arguments it got and the first
    // one. printf '%s' adds no newline, so the files can be compared byte for byte.
    writeBytes(recorder, "#!/bin/sh\nprintf '%s' \"$#\" > '" + d + "/count'\nprintf '%s' \"$1\" > '" + d + "/url'\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    opener.setMode(UrlOpener::Mode::Desktop);
    opener.setLauncher(recorder.string());

    // each piece would run a command if a shell ever read the link
    std::string url = "https://example.com/a;touch${IFS}" + d + "/p1;$(touch${IFS}" + d + "/p2)`touch${IFS}" + d +
                      "/p3`&&rm${IFS}-rf${IFS}" + d + "|true";
    // The link writes ${IFS} where a shell command would need a space, because a real space would
    // have the link refused before it reached the launcher.
    EXPECT_EQ(opener.launchArguments(url), (std::vector<std::string>{recorder.string(), url}));
    ASSERT_TRUE(openUrl(url));
    // The launcher runs as its own process, so its files may not exist until this returns.
    opener.waitForLaunched();
    EXPECT_EQ(readBytes(dir.path() / "count"), "1");
    EXPECT_EQ(readBytes(dir.path() / "url"), url);
    for (const char* f : {"p1", "p2", "p3"}) EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
}

TEST_F(UrlFixture, ALauncherThatCannotStartIsReported) {
    opener.setMode(UrlOpener::Mode::Desktop);
    opener.setLauncher("/nonexistent/coachline-open");
    ConsoleCapture console;
    // The link itself is acceptable, so false here comes from the launcher alone.
    EXPECT_FALSE(openUrl("https://example.com"));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("cannot start /nonexistent/coachline-open"), std::string::npos) << console.lines()[0];
}

TEST(Platform, ReachabilityIsPerRuntimeAndSwitchable) {
    Runtime rt;
    auto& net = rt.service<NetworkReachability>();
    EXPECT_TRUE(net.reachable());
    net.setReachable(false);
    EXPECT_EQ(rt.service<NetworkReachability>().reachability(), Reachability::NotReachable);
    net.setReachability(Reachability::ViaCarrier);
    EXPECT_TRUE(rt.service<NetworkReachability>().reachable());
    // `net` is on the carrier link, which counts as reachable; switching the other runtime off
    // must not change it.
    Runtime other;
    other.service<NetworkReachability>().setReachable(false);
    EXPECT_TRUE(net.reachable());
}

// The notifier starts in the foreground, so the first raise is no change. Background is heard
// once, its repeat is dropped, and Foreground is heard. After the removal the last raise reaches
// no one but still updates state().
TEST(Platform, AppStateListenersHearChangesOnly) {
    AppStateNotifier notifier;
    std::vector<AppState> heard;
    int id = notifier.addListener([&](AppState s) { heard.push_back(s); });
    notifier.raise(AppState::Foreground);
    notifier.raise(AppState::Background);
    notifier.raise(AppState::Background);
    notifier.raise(AppState::Foreground);
    notifier.removeListener(id);
    notifier.raise(AppState::Background);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_EQ(notifier.state(), AppState::Background);
}

TEST(Platform, LowMemoryReachesSubscribersAndUnloadFreesOnlyThisRunsUnusedAssets) {
    Runtime rt;
    auto& memory = rt.service<AppMemory>();
    int warnings = 0;
    int id = memory.addLowMemoryListener([&] { ++warnings; });
    memory.notifyLowMemory();
    memory.removeLowMemoryListener(id);
    memory.notifyLowMemory();
    EXPECT_EQ(warnings, 1);

    registerPlatformComponents();
    TempFolder dir;
    writeBytes(dir.path() / "used.json", R"({"colors": {"_Color": [1, 0, 0, 1]}})");
    writeBytes(dir.path() / "unused.json", R"({"colors": {"_Color": [0, 1, 0, 1]}})");
    std::string error;
    auto used = rt.service<AssetLibrary>().load("material", dir.path(), "used.json", error);
    ASSERT_TRUE(used) << error;
    // The returned shared_ptr dies at the end of this statement, so the library alone keeps the
    // asset alive; the weak_ptr watches it without counting as a use.
    std::weak_ptr<Asset> unused = rt.service<AssetLibrary>().load("material", dir.path(), "unused.json", error);
    ASSERT_FALSE(unused.expired()) << error;
    // another run's unused asset is that run's business
    Runtime other;
    std::weak_ptr<Asset> elsewhere = other.service<AssetLibrary>().load("material", dir.path(), "unused.json", error);

    // Only unused.json is freed: `used` is still held here, and the other runtime's copy belongs
    // to its own library. Hence the count of 1.
    EXPECT_EQ(memory.unloadUnusedAssets(), 1);
    EXPECT_TRUE(unused.expired());
    // The same pointer comes back, so the asset was kept in the library and not read again.
    EXPECT_EQ(rt.service<AssetLibrary>().load("material", dir.path(), "used.json", error), used);
    EXPECT_FALSE(elsewhere.expired());
}

TEST(Analytics, CheckResultArrivesOnTheMainThreadOnlyAfterAFrame) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                    DependencyStatus::UnavailableUpdaterequired}) {
        Runtime rt;
        auto& sdk = rt.service<Analytics>();
        sdk.setCheckResult(status);
        // Needs no lock, because the callback runs on this thread during step() and not on the
        // worker.
        std::vector<std::pair<DependencyStatus, std::thread::id>> results;
        sdk.checkAndFixDependencies(rt, [&](DependencyStatus s) { results.push_back({s, std::this_thread::get_id()}); });
        sdk.waitForChecks(); // the worker is done, but nothing reaches the game outside a frame
        EXPECT_TRUE(results.empty());
        rt.step(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].first, status);
        EXPECT_EQ(results[0].second, std::this_thread::get_id());
        rt.step(3);
        EXPECT_EQ(results.size(), 1u);
    }
    EXPECT_STREQ(dependencyStatusName(DependencyStatus::UnavailableUpdaterequired), "UnavailableUpdaterequired");
    EXPECT_STREQ(dependencyStatusName(DependencyStatus::Available), "Available");
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
    TempFolder dir;
    Analytics sdk;
    sdk.setDataFolder(dir.path());
    // Already there before the first event, so logging must add to the file and not start it over.
    // The line ends in a newline, or the next event would join it.
    writeBytes(dir.path() / "analytics.jsonl", "{\"name\":\"earlier\",\"time\":1}\n");
    // The second name has quotes and a line break. Unless the writer escapes them, getline would
    // split that event in two and the count of three lines, one earlier plus two new, would be
    // wrong.
    const std::vector<std::string> names{"Start_Level_3", "with \"quotes\"\nand a break"};
    for (auto& n : names) EXPECT_TRUE(sdk.logEvent(n));

    std::istringstream lines(readBytes(dir.path() / "analytics.jsonl"));
    std::vector<nlohmann::json> read;
    for (std::string line; std::getline(lines, line);) read.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]["name"], "earlier");
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read[i + 1]["name"], names[i]);
        EXPECT_GT(read[i + 1]["time"].get<double>(), 1.6e9); // seconds since the epoch, not since start
    }
}

TEST(Analytics, UnwritableFileIsReportedWithoutCrashing) {
    TempFolder dir;
    std::filesystem::create_directory(dir.path() / "analytics.jsonl"); // a folder where the file should be
    // A folder in the file's place, a missing parent folder and an empty path each make logEvent()
    // return false with one console line.
    struct Case {
        std::filesystem::path folder;
        std::string expect;
    } cases[] = {
        {dir.path(), "Analytics: could not write event Start_Level_1 to " + (dir.path() / "analytics.jsonl").string()},
        {dir.path() / "missing", "Analytics: could not write event Start_Level_1 to " +
                                     (dir.path() / "missing" / "analytics.jsonl").string()},
        {{}, "Analytics: no data folder set; event Start_Level_1 not written"},
    };
    for (auto& c : cases) {
        Analytics sdk;
        sdk.setDataFolder(c.folder);
        ConsoleCapture console;
        EXPECT_FALSE(sdk.logEvent("Start_Level_1"));
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_EQ(console.lines()[0].rfind(c.expect, 0), 0u) << console.lines()[0];
    }
}

} // namespace
} // namespace engine
