#pragma once

#include <filesystem>
#include <ostream>

namespace engine {

// Reads every scene under <assetsDir>/scenes and every prefab under <assetsDir>/prefabs without
// running them, and checks that the game's build-index scenes exist. Writes one line per problem
// and returns how many there were. Register every module's components and asset kinds first.
int checkScenes(const std::filesystem::path& assetsDir, std::ostream& out);

} // namespace engine
