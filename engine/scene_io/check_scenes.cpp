/*
 * Reads scene and prefab files the way the game's reader does and collects what is wrong with them
 * as lines of text. checkScenes() covers a whole assets folder and prints the list, while
 * checkSceneText() checks one text in memory and returns it. Both register the core components
 * first and borrow the current runtime, or build a temporary one when there is none.
 */
#include "engine/scene_io/check_scenes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/core_components.h"
#include "engine/scene_io/scene_files.h"
#include "engine/scene_io/scene_reader.h"

namespace engine {
namespace {

// The .json files below `folder`, relative to the assets folder, sorted.
std::vector<std::string> jsonFiles(const std::filesystem::path& assetsDir, const std::string& folder,
                                   std::vector<std::string>& problems) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::path root = assetsDir / folder;
    // A folder that does not exist yields an empty list and no problem.
    if (!std::filesystem::is_directory(root, ec)) return files;
    // The error_code forms keep a failing directory from throwing. An error ends the walk, is
    // reported below, and the files found until then are still returned.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(assetsDir).generic_string()); // through links, as found
    if (ec) problems.push_back(folder + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Returns the number of problems, 0 when there are none. A missing assets folder counts as 1 and
// ends the check at once.
int checkScenes(const std::filesystem::path& assetsDir, std::ostream& out) {
    registerCoreComponents();
    std::vector<std::string> problems;
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        out << assetsDir.string() << ": the assets folder does not exist\n";
        return 1;
    }
    for (auto& e : gameScenes())
        if (!std::filesystem::is_regular_file(assetsDir / e.file, ec))
            problems.push_back(std::string(e.file) + ": missing (scene \"" + e.name + "\", build index " +
                               std::to_string(e.buildIndex) + ")");

    // the scenes are never registered with the runtime, so nothing in them wakes up
    std::optional<Runtime> scratch;
    Runtime* runtime = Runtime::tryCurrent();
    // `scratch` is declared before the reader and the scenes, so it is destroyed after them; they
    // hold on to the runtime and its library.
    if (!runtime) runtime = &scratch.emplace();
    // One reader and one library serve all files, so an asset named by several of them is loaded
    // once while it stays cached.
    SceneReader reader(assetsDir, runtime->service<AssetLibrary>());
    // what the component classes' own checks find is a problem here, although the game loads it
    for (auto& file : jsonFiles(assetsDir, "scenes", problems)) {
        Scene scene(*runtime, file, -1);
        // The same list is passed twice, so read errors and the components' findings mix in the
        // order they occur and both count in the result.
        reader.readScene(scene, file, problems, &problems);
    }
    for (auto& file : jsonFiles(assetsDir, "prefabs", problems)) {
        Scene scene(*runtime, file, -1);
        reader.readPrefab(scene, file, problems, &problems);
    }
    for (auto& p : problems) out << p << '\n';
    return static_cast<int>(problems.size());
}

std::vector<std::string> checkSceneText(const std::filesystem::path& assetsDir, const std::string& name, std::string_view text) {
    registerCoreComponents();
    std::optional<Runtime> scratch;
    Runtime* runtime = Runtime::tryCurrent();
    if (!runtime) runtime = &scratch.emplace();
    std::vector<std::string> problems;
    Scene scene(*runtime, name, -1);
    // `name` stands in for the file name, as the text is passed in. Asset paths inside it are
    // still resolved under assetsDir.
    SceneReader(assetsDir, runtime->service<AssetLibrary>()).readSceneText(scene, name, text, problems, &problems);
    return problems;
}

} // namespace engine
