#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads every scene under <assetsDir>/scenes and every prefab under <assetsDir>/prefabs without
// running them, and checks that the game's build-index scenes exist. Writes one line per problem
// and returns how many there were. Register every module's components and asset kinds first.
int checkScenes(const std::filesystem::path& assetsDir, std::ostream& out);

// The problems `--check-scenes` would report for scene text named `name` ("scenes/x.json"), read
// without running and without a file; prefabs it names come from `assetsDir`. A small entry point
// for fuzzing and tools; never throws.
std::vector<std::string> checkSceneText(const std::filesystem::path& assetsDir, const std::string& name, std::string_view text);

} // namespace engine
