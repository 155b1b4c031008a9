/*
 * Chooses the data folder from the environment, creates it on request and prints preferences as
 * escaped text. defaultDataFolder only computes a path; ensureDataFolder is the step that touches
 * the disk.
 */
#include "engine/prefs/data_folder.h"

#include "engine/prefs/pref_store.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The XDG rules ignore unset, empty and relative values.
std::optional<fs::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Only keys escape '=', so the first unescaped one ends the key: key "a=b" with value "c=d" is
// written as a\=b=c=d.
void writeEscaped(std::ostream& out, std::string_view text, bool isKey) {
    for (char c : text) {
        switch (c) {
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '=':
            if (isKey) out << "\\=";
            else out << c;
            break;
        default: out << c;
        }
    }
}

} // namespace

fs::path defaultDataFolder() {
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME")) return *xdg / "coachline";
    if (auto home = absoluteFromEnv("HOME")) return *home / ".local" / "share" / "coachline";
    // This last resort is relative, so it depends on the working directory.
    return fs::path(".") / "coachline-data";
}

std::optional<std::string> ensureDataFolder(const fs::path& folder) {
    std::error_code ec;
    // A folder that already exists is no error, so repeated calls are fine.
    fs::create_directories(folder, ec);
    if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
    if (!fs::is_directory(folder, ec))
        return "the data folder " + folder.string() + " exists but is not a folder";
    return std::nullopt;
}

// The sorted order comes from the store's entries; the overload below writes its vector in the
// order given.
void dumpPrefs(const PrefStore& store, std::ostream& out) { dumpPrefs(store.entries(), out); }

void dumpPrefs(const std::vector<std::pair<std::string, std::string>>& entries, std::ostream& out) {
    for (const auto& [key, value] : entries) {
        writeEscaped(out, key, true);
        out << '=';
        writeEscaped(out, value, false);
        out << '\n';
    }
}

} // namespace engine
