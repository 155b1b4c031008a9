#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PrefStore;

// Where the game keeps its store and log: $XDG_DATA_HOME/coachline, else
// $HOME/.local/share/coachline, else ./coachline-data.
std::filesystem::path defaultDataFolder();

// Creates the folder (and its parents) if needed. Returns a message naming the folder and the
// cause when it cannot be used, nothing when it is ready.
[[nodiscard]] std::optional<std::string> ensureDataFolder(const std::filesystem::path& folder);

// Writes one key=value line per entry, sorted by key. Backslashes, line breaks and a '=' inside a
// key are escaped so every entry stays on one unambiguous line.
void dumpPrefs(const PrefStore& store, std::ostream& out);
void dumpPrefs(const std::vector<std::pair<std::string, std::string>>& entries, std::ostream& out);

} // namespace engine
