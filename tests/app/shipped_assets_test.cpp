#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/check_scenes.h"
#include "engine/scene_io/scene_reader.h"

namespace coachline {
namespace {

const std::filesystem::path kAssets = COACHLINE_SOURCE_DIR "/assets";

// Every .json under scenes/ and prefabs/, relative to the assets folder.
std::vector<std::string> shippedFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"scenes", "prefabs"})
        for (auto& e : std::filesystem::recursive_directory_iterator(kAssets / folder))
            if (e.path().extension() == ".json") files.push_back(std::filesystem::relative(e.path(), kAssets).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Each scene and prefab the game ships is read as `--check-scenes` reads it, with the components
// and asset kinds the app registers, on a run of its own: a bad field, a dangling reference or a
// missing picture fails the file's own case with the lines naming the object and field.
class ShippedAsset : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedAsset, PassesTheValidator) {
    registerAllComponents();
    const std::string& file = GetParam();
    engine::Runtime rt;
    engine::SceneReader reader(kAssets, rt.service<engine::AssetLibrary>());
    engine::Scene scene(rt, file, -1);
    std::vector<std::string> problems;
    // the components' own checks count, as they do for --check-scenes
    bool read = file.starts_with("scenes/") ? reader.readScene(scene, file, problems, &problems)
                                            : reader.readPrefab(scene, file, problems, &problems) != nullptr;
    std::string lines;
    for (auto& p : problems) lines += p + "\n";
    EXPECT_TRUE(read) << lines;
    EXPECT_TRUE(problems.empty()) << lines;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedAsset, ::testing::ValuesIn(shippedFiles()), [](const auto& info) {
    std::string name = info.param.substr(0, info.param.size() - 5);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// As `--check-scenes` does it: every scene of a build index is there, and every file reads.
TEST(ShippedAssets, TheWholeFolderPassesTheSceneCheck) {
    registerAllComponents();
    std::ostringstream out;
    EXPECT_EQ(engine::checkScenes(kAssets, out), 0) << out.str();
    auto files = shippedFiles();
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("prefabs/"); }))
        << "no prefabs found under " << kAssets;
}

} // namespace
} // namespace coachline
