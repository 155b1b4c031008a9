#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.h"

namespace engine {
class Runtime;
}

namespace coachline {

// One line of an automation script, its arguments split and checked.
struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Reads a script; on a bad line returns nothing and sets `error` to "FILE line N: what is wrong".
// Everything that can be known before the game runs is checked here: the step and its arguments,
// key names, numbers, and the component types, fields and methods named (so the component
// registry must be filled first).
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, const std::string& file, std::string& error);

// Reads and parses a script file; a folder, an unreadable or oversized file is refused by name.
std::optional<std::vector<ScriptStep>> loadScript(const std::filesystem::path& file, std::string& error);

// The script steps and the quoting rule, as --help prints them.
std::string scriptHelp();

// Runs a script against the game, a few steps each frame: `advance` is called once before every
// frame and runs steps until one has to wait for game time to pass.
class ScriptRunner {
public:
    enum class Status { Running, Passed, Failed };

    // What the runner needs from the desktop layer; missing ones make their steps fail clearly.
    struct Hooks {
        std::function<bool(std::string& error)> closeAd;
        std::function<bool(std::string& error)> watchAd;
        std::function<bool(const std::filesystem::path& file, std::string& error)> screenshot;
    };

    ScriptRunner(std::vector<ScriptStep> steps, std::string file, Hooks hooks);

    Status advance(engine::Runtime& runtime);
    Hooks& hooks() { return hooks_; }
    Status status() const { return status_; }
    // "FILE line N: <step>: what failed"
    const std::string& failure() const { return failure_; }

private:
    std::vector<ScriptStep> steps_;
    std::string file_;
    Hooks hooks_;
    engine::ConsoleCapture console_;
    size_t next_ = 0;
    double waitUntil_ = -1;
    std::string heldKey_;
    Status status_ = Status::Running;
    std::string failure_;
};

} // namespace coachline
