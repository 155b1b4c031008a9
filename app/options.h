#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
    std::optional<float> renderScale; // none: the graphics setting's
};

// Parses the arguments after the program name; on a bad argument returns nothing and sets
// `error` to a message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usage();

// A decimal number as people write it: an optional minus, digits, an optional fraction ("2",
// "-0.5", "1.25"); no plus sign, spaces, hexadecimal, exponent, infinity or NaN, so a typo never
// reads as some other number.
bool parseDecimal(std::string_view text, double& out);

} // namespace coachline
