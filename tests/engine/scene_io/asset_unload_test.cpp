/*
 * Checks that unloadUnused() drops an asset once the library holds the last pointer to it, and
 * keeps one that a caller still holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/scene_io/asset_library.h"

namespace engine {
namespace {

TEST(AssetLibrary, UnloadUnusedDropsOnlyAssetsNothingElseHolds) {
    auto dir = std::filesystem::temp_directory_path() / "coachline-unload-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.txt") << "a";
    std::ofstream(dir / "b.txt") << "b";
    Runtime rt;
    auto& library = rt.service<AssetLibrary>();
    AssetLibrary::registerKind("unload-probe", [](const std::filesystem::path& file, std::string&) {
        return std::make_shared<Asset>(file.filename().string());
    });
    std::string error;
    auto held = library.load("unload-probe", dir, "a.txt", error);
    ASSERT_TRUE(held) << error;
    // The returned pointer dies with this statement, so b.txt is left to the library alone and is
    // the one asset the first unloadUnused() counts; a.txt follows after held.reset().
    ASSERT_TRUE(library.load("unload-probe", dir, "b.txt", error)) << error;
    EXPECT_EQ(library.unloadUnused(), 1);
    EXPECT_EQ(library.load("unload-probe", dir, "a.txt", error), held); // still cached while held
    held.reset();
    EXPECT_EQ(library.unloadUnused(), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
