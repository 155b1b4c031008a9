#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace coachline {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool help = false;
    bool checkScenes = false;
    bool dumpPrefs = false;
    bool offline = false;
    bool autopilot = false;
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> start;
    std::optional<std::filesystem::path> script;
    std::optional<double> seconds;
};

// Parses the arguments after the program name; on a bad argument returns nothing and sets
// `error` to a message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usage();

} // namespace coachline
